#pragma once
// A temporary prefix for one test: VESSILO_PREFIX points at a fresh folder that is removed
// afterwards, with helpers to add drives, ports and files to it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/equipment/scoped_environment/scoped_environment.h"

namespace vessilo::test {

class TestPrefix {
  public:
    TestPrefix() {
        char name[] = "/tmp/vessilo-prefix-XXXXXX";
        EXPECT_NE(::mkdtemp(name), nullptr);
        root_ = name;
        std::filesystem::create_directories(root_ + "/dosdevices");
        prefixVariable_.Set("VESSILO_PREFIX", root_);
    }
    ~TestPrefix() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TestPrefix(const TestPrefix&) = delete;
    TestPrefix& operator=(const TestPrefix&) = delete;

    const std::string& Root() const { return root_; }

    // A folder in the prefix that drive `letter` (lower case) links to; returns the folder.
    std::string AddDrive(char letter) {
        const std::string folder = root_ + "/drive_" + letter;
        std::filesystem::create_directories(folder);
        Link(folder, std::string(1, letter) + ":");
        return folder;
    }

    // dosdevices/<name> pointing at `target`.
    void Link(const std::string& target, const std::string& name) {
        std::filesystem::create_symlink(target, root_ + "/dosdevices/" + name);
    }

    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }

  private:
    std::string root_;
    ScopedEnvironment prefixVariable_;
};

}  // namespace vessilo::test
