#pragma once
// A throw-away Windows installation for one test: VESSILO_PREFIX pointing at a fresh folder
// with registry.reg and dosdevices/ links for the drives.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/equipment/scoped_environment/scoped_environment.h"

namespace vessilo::test {

class TestPrefix {
  public:
    TestPrefix() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vessilo-import-XXXXXX").string();
        root_ = ::mkdtemp(&pattern[0]) ? pattern : std::string();
        std::filesystem::create_directories(root_ + "/prefix/dosdevices");
        prefixVariable_.Set("VESSILO_PREFIX", root_ + "/prefix");
        WriteRegistry("");
    }
    ~TestPrefix() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TestPrefix(const TestPrefix&) = delete;
    TestPrefix& operator=(const TestPrefix&) = delete;

    // A folder of this test, created on first use.
    std::string Folder(const std::string& name) const {
        const std::string path = root_ + "/" + name;
        std::filesystem::create_directories(path);
        return path;
    }

    // Makes drive `letter` stand for `folder`.
    void LinkDrive(char letter, const std::string& folder) const {
        const std::string link = root_ + "/prefix/dosdevices/" + std::string(1, letter) + ":";
        std::filesystem::create_directory_symlink(folder, link);
    }

    // The registry: `body` holds sections and values in the registry editor's format.
    void WriteRegistry(const std::string& body) const {
        std::ofstream out(root_ + "/prefix/registry.reg", std::ios::binary);
        out << "Windows Registry Editor Version 5.00\r\n\r\n" << body;
    }

    const std::string& Root() const { return root_; }

  private:
    std::string root_;
    ScopedEnvironment prefixVariable_;
};

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Names in a folder, sorted.
inline std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vessilo::test
