/*
 * Tests the connection instructions shown before a transfer. ImporterDescription gives a
 * '|'-separated text in which field 3 is a '^'-separated step code and field 4 flags the cable
 * hint. ConnectionSteps turns a code, a name and a port into numbered steps, each ending in
 * '\r\r', in the current TextLanguage. ConnectionInstructions adds the name from the catalogue
 * row, and for some numbers outside the catalogue it gives a list of host meters instead. The
 * fixture rebuilds the catalogue and resets the shared language around each test.
 */
#include "core/frame/connection_instructions.h"

#include <gtest/gtest.h>

#include <string>

#include "core/catalogue/device_catalogue.h"
#include "core/catalogue/text_catalogue.h"
#include "core/frame/program_state.h"
#include "core/text/list_ops.h"

namespace vessilo {
namespace {

class ConnectionInstructionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildCatalogue();
        TextLanguage() = 0;
    }
    void TearDown() override { TextLanguage() = 0; }
};

TEST_F(ConnectionInstructionsTest, ImporterDescriptions) {
    for (int device : {123, 124, 125, 148}) {
        // Code '0^2^^Pcl' produces the PC connection, the automatic switch-on and the 'Pcl' steps
        // seen for device 148.
        EXPECT_EQ(ImporterDescription(device), "1.0.1|2010/06/02|0^2^^Pcl|1|3") << device;
        // The error page adds the cable hint for these.
        EXPECT_EQ(GetRecordField(ImporterDescription(device), 4, "|", ""), "1");
    }
    // These descriptions have only two fields, so field 4 reads as empty.
    EXPECT_EQ(ImporterDescription(157), "1.0.5|2011/03/02");
    EXPECT_EQ(ImporterDescription(1000), "1.0.5|2011/03/02");
    EXPECT_EQ(GetRecordField(ImporterDescription(157), 4, "|", ""), "");
    for (int device : {0, -999, 126, 149, 500, 999})
        EXPECT_EQ(ImporterDescription(device), "") << device;
}

TEST_F(ConnectionInstructionsTest, CatalogueDevicesInEnglish) {
    EXPECT_EQ(ConnectionInstructions(148, 0),
              "1. Please connect 'nuvaro Kesta' to PC\r\r"
              "2. Meter will automaticy switch on\r\r"
              "3. When meter display shows 'Pcl', click 'NEXT>'\r\r");
    EXPECT_EQ(ConnectionInstructions(157, 0),
              "1. Please connect 'nuvaro Vessilo' to PC\r\r"
              "2. Switch meter <ON>\r\r");
}

TEST_F(ConnectionInstructionsTest, CatalogueDevicesInGermanAndDutch) {
    // The same code resolves through the German and then the Dutch tables; only the words change.
    TextLanguage() = 1;
    EXPECT_EQ(ConnectionInstructions(148, 0),
              "1. Bitte verbinden Sie 'nuvaro Kesta' mit PC\r\r"
              "2. Das Messger\xE4t schaltet sich automatisch ein\r\r"
              "3. Wenn das Messger\xE4t 'Pcl' anzeigt, klicken Sie auf 'WEITER>'\r\r");
    TextLanguage() = 5;
    EXPECT_EQ(ConnectionInstructions(157, 0),
              "1. Sluit 'nuvaro Vessilo' aan op PC\r\r"
              "2. Zet de meter <AAN>\r\r");
}

TEST_F(ConnectionInstructionsTest, DevicesOutsideTheCatalogue) {
    // File imports need no steps.
    for (int device : {1000, 1001, 4999}) EXPECT_EQ(ConnectionInstructions(device, 0), "");
    // No row and no importer: an empty code still reads as PC and "switch on".
    EXPECT_EQ(ConnectionInstructions(999, 0),
              "1. Please connect '' to PC\r\r2. Switch meter <ON>\r\r");
    EXPECT_EQ(ConnectionInstructions(5000, 0), ConnectionInstructions(999, 0));
    // A meter number the host may name without a catalogue row.
    EXPECT_EQ(ConnectionInstructions(124, 0),
              "1. Please connect '' to PC\r\r"
              "2. Meter will automaticy switch on\r\r"
              "3. When meter display shows 'Pcl', click 'NEXT>'\r\r");
}

TEST_F(ConnectionInstructionsTest, HostMeterChoices) {
    // The device number together with the second argument picks a list. Its heading is followed by
    // one meter name per CRLF line.
    EXPECT_EQ(ConnectionInstructions(500, 0),
              "Please connect one of the following meters to the PC.\r\r\n"
              "FreeStyle\r\nFreeStyle Lite\r\nPrecision Xceed");
    TextLanguage() = 3;
    EXPECT_EQ(ConnectionInstructions(501, 7),
              "Collegare al PC uno dei seguenti strumenti.\r\r\nDEX\r\nCONTOUR\r\nBREEZE");
}

TEST_F(ConnectionInstructionsTest, StepsForEveryCodePart) {
    // Part 1 picks the connection: 1 is COM with the port, 2 is USB, 0 or other text is PC, and 3
    // gives no step. Part 2: 1 means switch off, 2 automatic switch-on, empty means switch on, and
    // other numbers give nothing. Part 3 is PCMODE or a key to press, with '&' removed. Part 4 is
    // the display text to wait for.
    const struct {
        const char* code;
        int port;
        const char* expected;
    } cases[] = {
        {"1^1^OK", 3,
         "1. Please connect 'M' to COM:3\r\r2. Switch meter <OFF>\r\r"
         "3. Press 'OK' on meter\r\r"},
        // PC mode ends its step with one CR only.
        {"2^2^PCMODE^Ready", 0,
         "1. Please connect 'M' to USB:\r\r2. Meter will automaticy switch on\r\r"
         "3. Set meter into PC mode\r4. When meter display shows 'Ready', click 'NEXT>'\r\r"},
        // Unknown values produce no step; numbering starts at the first step produced.
        {"3^7^^PC", 0, "1. When meter display shows 'PC', click 'NEXT>'\r\r"},
        {"3^9", 0, ""},
        {"x^^key&", 0,
         "1. Please connect 'M' to PC\r\r2. Switch meter <ON>\r\r3. Press 'key' on meter\r\r"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConnectionSteps(c.code, "M", c.port), c.expected) << c.code;
}

}  // namespace
}  // namespace vessilo
