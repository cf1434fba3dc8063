#pragma once
// The library as its callers meet it: loaded with dlopen, exports looked up by name.

#include <string>
#include <vector>

#include "history_parser/include/vessilo.h"
#include "tests/equipment/hxf_builder/hxf_builder.h"

namespace vessilo_test {

struct VessiloApi {
    decltype(&SpecifyInputFile) specify = nullptr;
    decltype(&GetNextRecord) next = nullptr;
    decltype(&GetHeaderLines) header = nullptr;
    decltype(&GetParseFormat) parseFormat = nullptr;
    decltype(&GetProductID) productId = nullptr;
    decltype(&GetSerialNumber) serialNumber = nullptr;
    decltype(&GetZevVersionInfo) zevVersion = nullptr;
    decltype(&GetHXFVersionInfo) hxfVersion = nullptr;
    decltype(&RevToLong) revToLong = nullptr;
    decltype(&CheckRevSupport) checkRevSupport = nullptr;
    decltype(&CloseInputFile) close = nullptr;
};

// The handle of the loaded library.
void* LibraryHandle();
// Loaded once per test program; aborts the test program when the library cannot be loaded.
const VessiloApi& Api();
// Another build of the library, loaded beside the first (for comparisons); false with the
// loader's reason when it cannot be loaded.
bool LoadApi(const std::string& path, VessiloApi& api, std::string& reason);

struct Reading {
    int code = -1;                   // SpecifyInputFile result
    std::vector<std::string> lines;  // every line handed out with 0 or 1
    std::string failure;             // the buffer with the final result 2
    bool afterEnd = false;           // a line came after the final result 2
};

// Specifies the bytes, reads every line until result 2, closes. The bytes are kept alive
// for the whole reading.
Reading ReadAll(const hxf::Bytes& bytes, int bufferSize = 1024);
Reading ReadAll(const VessiloApi& api, const hxf::Bytes& bytes, int bufferSize = 1024);
Reading ReadAll(const hxf::HxfFile& file);

// The lines that start with the prefix ("History\t", "Pump Alarm\t", ...).
std::vector<std::string> LinesStartingWith(const Reading& reading, const std::string& prefix);
// The one line of the history record with this number; "" when there is none.
std::string HistoryLine(const Reading& reading, uint32_t number);
// TAB-separated fields of a line (without its line feed).
std::vector<std::string> Fields(const std::string& line);

}  // namespace vessilo_test
