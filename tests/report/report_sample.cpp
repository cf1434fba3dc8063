// report-sample KIND FOLDER [LANGUAGE]: builds a controller history file (demo, damaged or
// full), reads it through the history parser library as an import does, and writes
// FOLDER/NAME.hxf, NAME.json and NAME.html from the same records; NAME is KIND, or
// KIND-LANGUAGE when a language is named.

#include <cstdio>
#include <fstream>
#include <string>

#include "core/importers/history/history_file_reader.h"
#include "core/open_data/controller_records.h"
#include "core/open_data/json_writer.h"
#include "core/report/report_writer.h"
#include "core/text/text_walker.h"
#include "tests/equipment/hxf_builder/demo_file.h"

namespace {

hxf::Bytes Build(const std::string& kind) {
    if (kind == "demo") return hxf::DemoWeek().Build();
    if (kind == "full") return hxf::FullCapacity().Build();
    if (kind == "damaged") {
        // Two records fail their CRC and one is cut short: the day walk reads around them.
        hxf::HxfFile file = hxf::DemoWeek();
        file.history.at(3).status = 4;
        file.history.at(file.history.size() / 2).status = 4;
        file.history.at(file.history.size() - 4).payloadLength = 6;
        return file.Build();
    }
    return {};
}

bool Save(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: report-sample demo|damaged|full FOLDER [LANGUAGE]\n");
        return 2;
    }
    const std::string kind = argv[1];
    const std::string base =
        std::string(argv[2]) + "/" + kind + (argc == 4 ? "-" + std::string(argv[3]) : "");
    const hxf::Bytes bytes = Build(kind);
    if (bytes.empty() || !Save(base + ".hxf", std::string(bytes.begin(), bytes.end()))) {
        std::fprintf(stderr, "report-sample: cannot make %s.hxf\n", base.c_str());
        return 1;
    }
    const std::string text = vessilo::ReadHistoryFile(base + ".hxf");
    if (text.rfind("ERROR", 0) == 0) {
        std::fprintf(stderr, "report-sample: %s\n", text.c_str());
        return 1;
    }
    vessilo::open_data::Document document;
    document.exportedAtUtcMs = 1765540800000;  // fixed, so that the pages compare
    document.source.kind = "insulin-pump-controller";
    document.source.deviceNumber = 1000;
    document.source.model = "Vessilo controller";
    document.source.serialNumber = "4711-0815";
    document.source.deviceId = "VessiloController-4711-0815";
    document.source.file = base + ".hxf";
    vessilo::open_data::AddControllerRecords(vessilo::SplitTerminated(text, '\r'), document);

    vessilo::report::ReportOptions options;
    if (argc == 4) {
        const auto language = vessilo::report::LanguageForName(argv[3]);
        if (!language) {
            std::fprintf(stderr, "report-sample: no texts in the language \"%s\"\n", argv[3]);
            return 2;
        }
        options.language = *language;
    }
    if (!Save(base + ".json", vessilo::open_data::WriteJson(document)) ||
        !Save(base + ".html", vessilo::report::RenderReport(document, options))) {
        std::fprintf(stderr, "report-sample: cannot write %s.json or .html\n", base.c_str());
        return 1;
    }
    return 0;
}
