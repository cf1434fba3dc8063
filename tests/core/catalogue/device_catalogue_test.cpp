#include "core/catalogue/device_catalogue.h"

#include <gtest/gtest.h>

#include "core/frame/program_state.h"
#include "core/text/text_ops.h"

namespace vessilo {
namespace {

TEST(DeviceCatalogue, RowsAndLookup) {
    BuildCatalogue();
    EXPECT_EQ(Count(CatalogueText(), "\r"), 3);
    EXPECT_EQ(CatalogueText().back(), '\r');
    EXPECT_EQ(Find(CatalogueText(), "[MANUFACTURER]"), 0);
    EXPECT_EQ(CatalogueRow(148), "nuvaro Kesta|148|BG|BG|0|");
    EXPECT_EQ(CatalogueRow(157), "nuvaro Vessilo|157|BG^INTAKES^IPBOLUS^IPBR^SPORT|BG^IP|0|");
    EXPECT_EQ(Field(CatalogueRow(1000), catalogue_column::kCategory, "|"), "FILE");
    EXPECT_EQ(CatalogueRow(999), "");
    EXPECT_EQ(CatalogueRow(123), "");
    EXPECT_EQ(CatalogueFileFilter(CatalogueRow(1000)), "HXF (*.hxf)|*.hxf");
    EXPECT_EQ(CatalogueFileFilter(CatalogueRow(148)), "");
    EXPECT_EQ(MeterInformation(157), 0);
}

TEST(DeviceCatalogue, RowNumberMayHaveLeadingBlanks) {
    const std::string saved = Program().deviceList;
    Program().deviceList = "A|  42|BG|BG|0|\rB|7|BG|BG|0|\rtail|9";
    EXPECT_EQ(CatalogueRow(42), "A|  42|BG|BG|0|");
    EXPECT_EQ(CatalogueRow(9), "");  // an unterminated rest is not a row
    Program().deviceList = saved;
}

}  // namespace
}  // namespace vessilo
