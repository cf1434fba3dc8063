#include "programs/vessilo-import/zone_database.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vessilo::batch {

namespace {

std::string ZoneFolder() {
    const char* folder = std::getenv("TZDIR");
    return folder && *folder ? folder : "/usr/share/zoneinfo";
}

class ProcessZone : public open_data::ZoneRule {
  public:
    int OffsetAtUtc(int64_t utcSeconds) const override {
        const std::time_t t = static_cast<std::time_t>(utcSeconds);
        std::tm local{};
        if (::localtime_r(&t, &local) == nullptr) return 0;
        return static_cast<int>(local.tm_gmtoff / 60);
    }
};

// Sets TZ for its lifetime and restores what was there.
class ScopedZone {
  public:
    explicit ScopedZone(const std::string& name) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        if (name != "local") ::setenv("TZ", name.c_str(), 1);
        ::tzset();
    }
    ~ScopedZone() {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

  private:
    std::optional<std::string> previous_;
};

}  // namespace

std::string CheckZoneName(const std::string& name) {
    if (name == "local") return "";
    // A zone name is a relative path inside the database; glibc would silently take UTC
    // for a name it cannot find.
    if (name[0] == '/' || name[0] == ':' || name.find("..") != std::string::npos) {
        return "\"" + name + "\" is not a zone name (an IANA name such as Europe/Berlin)";
    }
    struct stat st;
    const std::string file = ZoneFolder() + "/" + name;
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return "the time-zone database (" + ZoneFolder() + ") has no zone \"" + name +
               "\"; use a name such as Europe/Berlin, or --utc-offset";
    }
    return "";
}

std::string RecordedZoneName(const std::string& name) {
    if (name != "local") return name;
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        const std::string zone = tz[0] == ':' ? tz + 1 : tz;
        if (!zone.empty() && CheckZoneName(zone).empty()) return zone;
        return "local";
    }
    char target[4096];
    const ssize_t length = ::readlink("/etc/localtime", target, sizeof target - 1);
    if (length <= 0) return "local";
    const std::string link(target, static_cast<size_t>(length));
    const size_t at = link.find("zoneinfo/");
    if (at == std::string::npos) return "local";
    const std::string zone = link.substr(at + 9);
    return CheckZoneName(zone).empty() ? zone : "local";
}

void PlaceInNamedZone(const std::string& name, open_data::Document& document) {
    ScopedZone zone(name);
    open_data::PlaceDocument(ProcessZone(), document);
}

}  // namespace vessilo::batch
