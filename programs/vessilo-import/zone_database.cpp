/*
 * Checks zone names against the time-zone database in TZDIR, else /usr/share/zoneinfo. It works
 * out which zone name to record for "local", and places a document's times with TZ set for the
 * duration of the call, so localtime_r supplies each offset. Names are made plain before they are
 * recorded or put in TZ.
 */
#include "programs/vessilo-import/zone_database.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vessilo::batch {

namespace {

// The plain form of a zone name: "./Europe/Berlin", "Europe//Berlin" and "Europe/./Berlin"
// are all Europe/Berlin.
std::string PlainZoneName(const std::string& name) {
    if (name == "local") return name;
    std::string plain;
    size_t start = 0;
    // The `<=` yields a last, possibly empty, part. "./Europe//Berlin" splits into ".", "",
    // "Europe", "", "Berlin" and keeps the last two. A leading slash is dropped as well;
    // CheckZoneName refuses such a name on its raw form.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (!part.empty() && part != ".") plain += (plain.empty() ? "" : "/") + part;
        start = end + 1;
    }
    return plain;
}

// A zone of the database is a compiled zone file, which starts with "TZif"; the database's
// other files (zone.tab, tzdata.zi, leap-seconds.list, ...) are not zones.
bool IsZoneFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char magic[4] = {};
    const bool zone = std::fread(magic, 1, 4, file) == 4 && std::memcmp(magic, "TZif", 4) == 0;
    std::fclose(file);
    return zone;
}

std::string ZoneFolder() {
    const char* folder = std::getenv("TZDIR");
    return folder && *folder ? folder : "/usr/share/zoneinfo";
}

class ProcessZone : public open_data::ZoneRule {
  public:
    int OffsetAtUtc(int64_t utcSeconds) const override {
        const std::time_t t = static_cast<std::time_t>(utcSeconds);
        std::tm local{};
        // tm_gmtoff is in seconds east of UTC, so 3600 becomes 60 minutes. A time localtime_r
        // cannot convert counts as offset 0.
        if (::localtime_r(&t, &local) == nullptr) return 0;
        return static_cast<int>(local.tm_gmtoff / 60);
    }
};

// Sets TZ for its lifetime and restores what was there.
class ScopedZone {
  public:
    explicit ScopedZone(const std::string& name) {
        // TZ is copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        // "local" leaves TZ as it was, so the process's own zone applies.
        if (name != "local") ::setenv("TZ", PlainZoneName(name).c_str(), 1);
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
    if (PlainZoneName(name).empty()) {
        return "\"" + name + "\" is not a zone name (an IANA name such as Europe/Berlin)";
    }
    // A zone name is a relative path inside the database; glibc would silently take UTC
    // for a name it cannot find.
    if (name[0] == '/' || name[0] == ':' || name.find("..") != std::string::npos) {
        return "\"" + name + "\" is not a zone name (an IANA name such as Europe/Berlin)";
    }
    struct stat st;
    const std::string file = ZoneFolder() + "/" + name;
    // stat follows links, so a zone stored as a link to another zone passes, while a folder such
    // as Europe fails here.
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return "the time-zone database (" + ZoneFolder() + ") has no zone \"" + name +
               "\"; use a name such as Europe/Berlin, or --utc-offset";
    }
    if (!IsZoneFile(file)) {
        return "\"" + name + "\" is a file of the time-zone database (" + ZoneFolder() +
               "), not a zone; use a name such as Europe/Berlin, or --utc-offset";
    }
    return "";
}

std::string RecordedZoneName(const std::string& name) {
    if (name != "local") return PlainZoneName(name);
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        // A leading ':' in TZ is dropped before the check. A TZ that is set but is not a database
        // zone records "local" without looking at /etc/localtime.
        const std::string zone = tz[0] == ':' ? tz + 1 : tz;
        if (!zone.empty() && CheckZoneName(zone).empty()) return PlainZoneName(zone);
        return "local";
    }
    char target[4096];
    // readlink adds no terminating zero, so the returned length builds the string. A
    // /etc/localtime that is not a link gives "local".
    const ssize_t length = ::readlink("/etc/localtime", target, sizeof target - 1);
    if (length <= 0) return "local";
    const std::string link(target, static_cast<size_t>(length));
    const size_t at = link.find("zoneinfo/");
    if (at == std::string::npos) return "local";
    // 9 is the length of "zoneinfo/": a link to .../zoneinfo/Europe/Berlin gives Europe/Berlin,
    // which is checked like a typed name.
    const std::string zone = link.substr(at + 9);
    return CheckZoneName(zone).empty() ? PlainZoneName(zone) : "local";
}

void PlaceInNamedZone(const std::string& name, open_data::Document& document) {
    // The zone must live until PlaceDocument returns, because ProcessZone reads the process's zone
    // on each call. TZ is restored on return.
    ScopedZone zone(name);
    open_data::PlaceDocument(ProcessZone(), document);
}

}  // namespace vessilo::batch
