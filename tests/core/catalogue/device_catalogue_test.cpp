/*
 * Checks the device catalogue text and the device table against each other. Each test calls
 * BuildCatalogue first, because the row lookups read the catalogue it builds. Rows are
 * '|'-separated, end in '\r', and carry the device number in field 2.
 */
#include "core/catalogue/device_catalogue.h"

#include <gtest/gtest.h>

#include "core/catalogue/device_table.h"
#include "core/frame/program_state.h"
#include "core/text/text_ops.h"

namespace vessilo {
namespace {

TEST(DeviceCatalogue, RowsAndLookup) {
    BuildCatalogue();
    // Each row, the last included, ends in one '\r', so three carriage returns mean three rows.
    EXPECT_EQ(Count(CatalogueText(), "\r"), 3);
    EXPECT_EQ(CatalogueText().back(), '\r');
    EXPECT_EQ(Find(CatalogueText(), "[MANUFACTURER]"), 0);
    EXPECT_EQ(CatalogueRow(148), "nuvaro Kesta|148|BG|BG|0|");
    EXPECT_EQ(CatalogueRow(157), "nuvaro Vessilo|157|BG^INTAKES^IPBOLUS^IPBR^SPORT|BG^IP|0|");
    EXPECT_EQ(Field(CatalogueRow(1000), catalogue_column::kCategory, "|"), "FILE");
    // 123 is in the device table but not in the wizard's list, so, like the unknown 999, it has no
    // row and gets an empty string.
    EXPECT_EQ(CatalogueRow(999), "");
    EXPECT_EQ(CatalogueRow(123), "");
    EXPECT_EQ(CatalogueFileFilter(CatalogueRow(1000)), "HXF (*.hxf)|*.hxf");
    EXPECT_EQ(CatalogueFileFilter(CatalogueRow(148)), "");
    EXPECT_EQ(MeterInformation(157), 0);
}

TEST(DeviceCatalogue, RowNumberMayHaveLeadingBlanks) {
    const std::string catalogue = "A|  42|BG|BG|0|\rB|7|BG|BG|0|\rtail|9";
    EXPECT_EQ(CatalogueRowIn(catalogue, 42), "A|  42|BG|BG|0|");
    // The rest after the last '\r' is not a row.
    EXPECT_EQ(CatalogueRowIn(catalogue, 9), "");  // an unterminated rest is not a row
}

// The device table is the one place a device is described: what the importers, the command
// line and the wizard's list learn of a device must agree with it.
TEST(DeviceTable, EveryDeviceIsDescribedOnceAndAlike) {
    const struct {
        int number;
        bool meter;
        bool ports;
        bool listed;  // in the wizard's device list
    } cases[] = {{123, true, true, false}, {124, true, true, false},  {125, true, true, false},
                 {148, true, true, true},  {157, false, false, true}, {1000, false, false, true}};
    BuildCatalogue();
    for (const auto& c : cases) {
        // Every case must have a table entry. The meter flag, the controller flag, the
        // serial-meter importer and the use of ports must all agree with it.
        const DeviceEntry* entry = FindDevice(c.number);
        ASSERT_NE(entry, nullptr) << c.number;
        EXPECT_EQ(IsMeterDevice(c.number), c.meter) << c.number;
        EXPECT_EQ(IsControllerDevice(c.number), !c.meter) << c.number;
        EXPECT_EQ(entry->usesPorts, c.ports) << c.number;
        EXPECT_EQ(entry->importer == DeviceImporter::kSerialMeter, c.meter) << c.number;
        // Only listed devices have a catalogue row. 123 to 125 are meters that the table knows but
        // that the wizard's list leaves out.
        EXPECT_EQ(CatalogueRow(c.number).empty(), !c.listed) << c.number;
        if (c.listed) {
            EXPECT_EQ(ReadInteger(Field(entry->catalogueRow, 2, "|")), c.number);
        }
    }
    for (int unknown : {0, 122, 126, 147, 999, 1001, -999}) {
        EXPECT_EQ(FindDevice(unknown), nullptr) << unknown;
        EXPECT_FALSE(IsMeterDevice(unknown) || IsControllerDevice(unknown)) << unknown;
    }
}

}  // namespace
}  // namespace vessilo
