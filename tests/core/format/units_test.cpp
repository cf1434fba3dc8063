/*
 * Checks that MmolFromMgdl divides by 18 without rounding and that NormaliseDecimalText only turns
 * commas into points.
 */
#include "core/format/units.h"

#include <gtest/gtest.h>

#include "core/format/format_text.h"

namespace vessilo {
namespace {

TEST(Units, MmolFromMgdlIsNotRounded) {
    EXPECT_DOUBLE_EQ(MmolFromMgdl(90), 5.0);
    EXPECT_DOUBLE_EQ(MmolFromMgdl(100), 100 / 18.0);
    // 27 / 18 is exactly 1.5, so no rounding is involved.
    EXPECT_EQ(FormatText("%03.1d", MmolFromMgdl(27)), "1.5");
    EXPECT_DOUBLE_EQ(MmolFromMgdl(-18), -1.0);
}

TEST(Units, NormaliseDecimalText) {
    EXPECT_EQ(NormaliseDecimalText("12,5"), "12.5");
    EXPECT_EQ(NormaliseDecimalText("1,234,5"), "1.234.5");
    EXPECT_EQ(NormaliseDecimalText(" off "), " off ");
    EXPECT_EQ(NormaliseDecimalText(""), "");
}

}  // namespace
}  // namespace vessilo
