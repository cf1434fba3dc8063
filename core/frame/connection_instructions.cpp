/*
 * Builds the numbered connection instructions shown for a device. ConnectionInstructions answers
 * two device numbers with a list of meters and gives nothing for 1000..4999. For any other device
 * it passes ConnectionSteps a '^'-separated code taken from ImporterDescription, along with the
 * catalogue name. The code's four pieces choose the connection, power, key and display sentences.
 * Each sentence is added through Steps, which numbers them in order.
 */
#include "core/frame/connection_instructions.h"

#include "core/catalogue/device_catalogue.h"
#include "core/catalogue/device_table.h"
#include "core/catalogue/text_catalogue.h"
#include "core/frame/program_state.h"
#include "core/text/list_ops.h"
#include "core/text/text_ops.h"

namespace vessilo {

namespace {

// Host-only device numbers that list several meters instead of connection steps.
std::string MeterChoice(const char* first, const char* second, const char* third) {
    const std::string lineEnd = kLineEnd;
    return GetText(1022, lineEnd + first + lineEnd + second + lineEnd + third);
}

class Steps {
  public:
    // Numbers start at 1 and count only the sentences actually added. Each sentence ends with
    // "\r\r", a blank line, unless the caller passes another ending.
    void Add(const std::string& sentence, const char* end = "\r\r") {
        text_ += IntegerText(++number_) + ". " + sentence + end;
    }
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
    int number_ = 0;
};

}  // namespace

std::string ImporterDescription(int device) {
    if (IsMeterDevice(device)) return std::string("1.0.1") + "|" + "2010/06/02" + "|0^2^^Pcl|1|3";
    if (IsControllerDevice(device)) return std::string("1.0.5") + "|" + "2011/03/02";
    return "";
}

std::string ConnectionInstructions(int device, int port) {
    if (device == 500) return MeterChoice("FreeStyle", "FreeStyle Lite", "Precision Xceed");
    if (device == 501) return MeterChoice("DEX", "CONTOUR", "BREEZE");
    if (device >= 1000 && device <= 4999) return "";

    return ConnectionSteps(Field(ImporterDescription(device), 3, "|"),
                           GetRecordField(CatalogueRow(device), 1, "|", ""), port);
}

std::string ConnectionSteps(const std::string& code, const std::string& name, int port) {
    const std::string connection = Field(code, 1, "^");
    const std::string power = Field(code, 2, "^");
    const std::string key = Field(code, 3, "^");
    const std::string display = Field(code, 4, "^");
    Steps steps;

    // Codes outside 0..2 add no sentence, so the step numbers stay consecutive.
    switch (ReadInteger(connection)) {
        case 0:
            steps.Add(GetText(100, name, "PC"));
            break;
        case 1:
            steps.Add(GetText(100, name, "COM:" + IntegerText(port)));
            break;
        case 2:
            steps.Add(GetText(100, name, "USB:"));
            break;
        default:
            break;
    }
    switch (ReadInteger(power)) {
        case 0:
            steps.Add(GetText(101, GetText(50)));
            break;
        case 1:
            steps.Add(GetText(101, GetText(51)));
            break;
        case 2:
            steps.Add(GetText(105));
            break;
        default:
            break;
    }
    // The key "PCMODE" gets its own sentence with a single line end. Any other non-empty key is
    // placed into a different sentence.
    if (key == "PCMODE") {
        steps.Add(GetText(102), "\r");
    } else if (!key.empty()) {
        steps.Add(GetText(103, key));
    }
    if (!display.empty()) steps.Add(GetText(104, display, GetText(1000)));
    return steps.Text();
}

}  // namespace vessilo
