/*
 * Loads the library under test once with dlopen and resolves its eleven exports by name into a
 * VessiloApi, aborting the test program when either step fails. LoadApi does the same for another
 * build but returns the loader's reason instead. ReadAll drives one walk: specify the bytes, call
 * next until VESSILO_LINE_NONE, check that further calls stay at the end, then close. The other
 * helpers pick lines by prefix, find one history line by number and split a line into TAB fields.
 */
#include "tests/history_parser/vessilo_api.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace vessilo_test {

void* LibraryHandle() {
    // The static is set once, on the first call. RTLD_NOW resolves every symbol at load, and
    // RTLD_LOCAL keeps this copy's symbols from binding libraries loaded later, such as those from
    // LoadApi.
    static void* const library = [] {
        void* handle = dlopen(VESSILO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            std::fprintf(stderr, "cannot load %s: %s\n", VESSILO_LIBRARY_PATH, dlerror());
            std::abort();
        }
        return handle;
    }();
    return library;
}

namespace {

// Looks up the eleven exports; false naming the first one missing.
bool Resolve(void* library, VessiloApi& a, std::string& missing) {
    bool ok = true;
    // Every export is still tried after a miss, but only the first missing name is kept, because
    // ok turns false once.
    auto get = [library, &ok, &missing](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (!function && ok) {
            ok = false;
            missing = std::string("export ") + name + " missing";
        }
    };
    get(a.specify, "SpecifyInputFile");
    get(a.next, "GetNextRecord");
    get(a.header, "GetHeaderLines");
    get(a.parseFormat, "GetParseFormat");
    get(a.productId, "GetProductID");
    get(a.serialNumber, "GetSerialNumber");
    get(a.zevVersion, "GetZevVersionInfo");
    get(a.hxfVersion, "GetHXFVersionInfo");
    get(a.revToLong, "RevToLong");
    get(a.checkRevSupport, "CheckRevSupport");
    get(a.close, "CloseInputFile");
    return ok;
}

}  // namespace

const VessiloApi& Api() {
    static const VessiloApi api = [] {
        VessiloApi a;
        std::string missing;
        if (!Resolve(LibraryHandle(), a, missing)) {
            std::fprintf(stderr, "%s\n", missing.c_str());
            std::abort();
        }
        return a;
    }();
    return api;
}

// The handle is not closed, so the resolved pointers stay usable for the rest of the program.
bool LoadApi(const std::string& path, VessiloApi& api, std::string& reason) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        reason = dlerror();
        return false;
    }
    return Resolve(handle, api, reason);
}

Reading ReadAll(const hxf::Bytes& bytes, int bufferSize) {
    return ReadAll(Api(), bytes, bufferSize);
}

Reading ReadAll(const VessiloApi& api, const hxf::Bytes& bytes, int bufferSize) {
    Reading reading;
    // The specify code is kept, but the walk goes on whatever it was; a cut line (result 1) is
    // kept as its cut text.
    reading.code = api.specify(bytes.data(), static_cast<int>(bytes.size()));
    std::vector<char> buffer(static_cast<size_t>(bufferSize));
    // A generous bound: a file can never give more lines than this.
    for (int guard = 0; guard < 100000; ++guard) {
        const int result = api.next(buffer.data(), bufferSize);
        if (result == VESSILO_LINE_NONE) {
            // This is empty for a normal end, otherwise the text the library left with its final
            // VESSILO_LINE_NONE.
            reading.failure = buffer.data();
            // Nothing may follow the end, whatever it was.
            for (int again = 0; again < 2; ++again) {
                if (api.next(buffer.data(), bufferSize) != VESSILO_LINE_NONE || buffer[0] != '\0') {
                    reading.afterEnd = true;
                }
            }
            break;
        }
        reading.lines.push_back(buffer.data());
    }
    // Close runs even after a failed specify, so nothing stays open for the next test.
    api.close();
    return reading;
}

Reading ReadAll(const hxf::HxfFile& file) {
    return ReadAll(file.Build());
}

std::vector<std::string> LinesStartingWith(const Reading& reading, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : reading.lines) {
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    }
    return out;
}

std::string HistoryLine(const Reading& reading, uint32_t number) {
    // The trailing tab keeps number 1 from matching a line for record 12.
    const std::string prefix = "History\t" + std::to_string(number) + "\t";
    for (const std::string& line : reading.lines) {
        if (line.compare(0, prefix.size(), prefix) == 0) return line;
    }
    return std::string();
}

// For example, "a\t\tb\n" gives a, an empty field and b, while a line with no tab gives one field,
// so index 0 always exists.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    size_t start = 0;
    for (;;) {
        const size_t tab = text.find('\t', start);
        // When no tab is left, npos - start takes the rest of the text.
        fields.push_back(text.substr(start, tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

}  // namespace vessilo_test
