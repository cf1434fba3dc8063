// Any bytes as a settings file: the text comes back byte for byte when nothing is changed;
// a written value reads back, and every line that was not changed is still in the file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/settings/settings_file.h"
#include "core/settings/settings_text.h"
#include "platform/files.h"

namespace {

// A folder of its own, on a memory file system where there is one (every run writes the
// file twice), removed when the fuzzer ends.
class Folder {
  public:
    Folder() {
        for (const char* base : {"/dev/shm", "/tmp"}) {
            std::string name = std::string(base) + "/vessilo-settings-fuzz-XXXXXX";
            if (::mkdtemp(&name[0])) {
                folder_ = name;
                return;
            }
        }
        std::abort();
    }
    ~Folder() {
        ::unlink(File().c_str());
        ::rmdir(folder_.c_str());
    }
    std::string File() const { return folder_ + "/bg_vessilo.ini"; }

  private:
    std::string folder_;
};

const std::string& Path() {
    static const Folder folder;
    static const std::string path = folder.File();
    return path;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vessilo;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Check(RenderSettingsText(ParseSettingsText(bytes)) == bytes);

    // The group, key and value to write come from the input's first bytes.
    const std::string group = size > 0 ? std::to_string(data[0] % 4) : "148";
    const std::string value = size > 1 ? std::to_string(data[1]) : "7";
    Check(WriteWholeFile(Path(), bytes));
    OpenSettings(Path());
    SelectGroup(group);
    WriteSetting("COM", value);
    Check(ReadSetting("com", "") == value);
    Check(CloseSettings());

    std::string after;
    Check(ReadWholeFile(Path(), after));
    OpenSettings(Path());
    SelectGroup(group);
    Check(ReadSetting("COM", "") == value);
    WriteSetting("COM", value);  // the same value: no rewrite
    Check(CloseSettings());
    std::string again;
    Check(ReadWholeFile(Path(), again) && again == after);

    // Every line but the COM entries comes back with its bytes, in its order.
    const SettingsText before = ParseSettingsText(bytes);
    const SettingsText written = ParseSettingsText(after);
    size_t next = 0;
    for (const SettingsLine& line : before.lines) {
        if (line.kind == SettingsLine::Kind::Entry && line.name.size() == 3 &&
            (line.name[0] | 0x20) == 'c' && (line.name[1] | 0x20) == 'o' &&
            (line.name[2] | 0x20) == 'm') {
            continue;
        }
        while (next < written.lines.size() && written.lines[next].stored != line.stored) ++next;
        Check(next < written.lines.size());
        ++next;
    }
    return 0;
}
