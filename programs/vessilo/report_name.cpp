/*
 * Chooses where a report goes when none is named. The path is the current folder, then a slug of
 * the device's name, today's local date and .html. Counters -2, -3 and so on are added until the
 * name is free.
 */
#include "programs/vessilo/report_name.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "core/catalogue/device_catalogue.h"
#include "core/importers/gm550/gm550_records.h"
#include "core/importers/history/history_answer.h"
#include "core/text/codepage1252.h"

namespace vessilo::front_door {
namespace {

// Letters and digits of the device's name, the rest as single dashes.
std::string Slug(const std::string& name) {
    std::string slug;
    for (char c : name) {
        // Only ASCII letters and digits are kept. Every other byte, including each byte of a UTF-8
        // letter, becomes a dash; runs of dashes collapse and none can start the slug. For
        // example, "GM 550 / Pro" gives GM-550-Pro.
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (plain) {
            slug += c;
        } else if (!slug.empty() && slug.back() != '-') {
            slug += '-';
        }
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    return slug.empty() ? "device" : slug;
}

bool Taken(const std::string& path) {
    struct stat st;
    // Uses lstat, so a dangling link also makes a name count as taken.
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string DefaultReportPath(int device) {
    char* here = ::getcwd(nullptr, 0);
    if (!here) return "";
    std::string folder = here;
    std::free(here);
    if (folder.back() != '/') folder += '/';

    const bool controller = device == device::kControllerCable || device == device::kControllerFile;
    // Both controller devices use the cable's name, so reading a history file and reading over the
    // cable give the same slug.
    const std::string name = Cp1252ToUtf8(controller ? HistoryDeviceName(device::kControllerCable)
                                                     : gm550::MeterName(device));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char day[16] = "";
    // If the local time cannot be found, day stays empty and the stem ends in a dash.
    if (::localtime_r(&now, &local)) std::strftime(day, sizeof day, "%Y-%m-%d", &local);
    const std::string stem = folder + Slug(name) + "-" + day;
    std::string path = stem + ".html";
    // Tries the counters 2 to 999 at most.
    for (int n = 2; Taken(path) && n < 1000; ++n) path = stem + "-" + std::to_string(n) + ".html";
    return path;
}

}  // namespace vessilo::front_door
