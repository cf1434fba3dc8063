#pragma once
// Sets an environment variable for the life of one test and puts back what was there before
// (its old value, or no variable at all), so tests never leak settings into each other.

#include <cstdlib>
#include <string>

namespace vessilo::test {

class ScopedEnvironment {
  public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment() { Restore(); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const std::string& name, const std::string& value) {
        Restore();
        name_ = name;
        const char* old = std::getenv(name.c_str());
        hadOld_ = old != nullptr;
        old_ = old ? old : "";
        ::setenv(name.c_str(), value.c_str(), 1);
    }

  private:
    void Restore() {
        if (name_.empty()) return;
        if (hadOld_) {
            ::setenv(name_.c_str(), old_.c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
        name_.clear();
    }

    std::string name_;
    std::string old_;
    bool hadOld_ = false;
};

}  // namespace vessilo::test
