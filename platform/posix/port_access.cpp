/*
 * Gathers what is needed to explain why a serial port will not open: the group that owns the
 * device and whether the user joined it after logging in, and which other process holds the
 * device. Group membership is checked twice, against the running session's groups and against the
 * group database, and the two answers are compared. A holder is sought first among the open
 * descriptors listed under /proc, then in lock files.
 */
#include "platform/posix/port_access.h"

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/posix/serial_devices.h"

namespace vessilo::posix {
namespace {

bool SessionHasGroup(gid_t gid) {
    if (::getegid() == gid) return true;
    // A count of 0 asks only for the number of supplementary groups. The second call may return
    // fewer if the groups change in between, so only `got` entries are read.
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<size_t>(i)] == gid) return true;
    }
    return false;
}

bool DatabaseHasUserInGroup(gid_t gid) {
    const struct passwd* user = ::getpwuid(::geteuid());
    if (!user) return false;
    if (user->pw_gid == gid) return true;
    const struct group* entry = ::getgrgid(gid);
    if (!entry) return false;
    // gr_mem is a null-terminated list of names. A user whose primary group this is need not
    // appear in it, which is why pw_gid is checked first.
    for (char** member = entry->gr_mem; member && *member; ++member) {
        if (std::string(*member) == user->pw_name) return true;
    }
    return false;
}

std::string Comm(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/comm");
    std::string name;
    std::getline(in, name);
    // An empty or unreadable comm file still gives a label, e.g. "pid 1234"; otherwise it is "name
    // (pid 1234)".
    return name.empty() ? "pid " + pid : name + " (pid " + pid + ")";
}

bool Alive(const std::string& pid) {
    struct stat st;
    return !pid.empty() && ::stat(("/proc/" + pid).c_str(), &st) == 0;
}

// The classic lock file of terminal programs: LCK..ttyUSB0 holding the pid as text.
std::string LockFileHolder(const std::string& realDevice) {
    const std::string base = realDevice.substr(realDevice.rfind('/') + 1);
    for (const char* folder : {"/run/lock/", "/var/lock/"}) {
        std::ifstream in(std::string(folder) + "LCK.." + base);
        std::string pid;
        if (!(in >> pid)) continue;
        // Only an all-digit pid counts, and only while /proc still shows that process, so a lock
        // left by an ended program names nobody.
        if (pid.find_first_not_of("0123456789") == std::string::npos && Alive(pid)) return Comm(pid);
    }
    return "";
}

}  // namespace

void DescribeOwnerGroup(const std::string& path, std::string& group, bool& inGroupAlready) {
    group.clear();
    inGroupAlready = false;
    struct stat st;
    // Only a device whose group may read and write but not execute, as with mode 0660, names its
    // group; any other group bits leave `group` empty.
    if (::stat(path.c_str(), &st) != 0 || (st.st_mode & S_IRWXG) != (S_IRGRP | S_IWGRP)) return;
    const struct group* entry = ::getgrgid(st.st_gid);
    if (!entry) return;
    group = entry->gr_name;
    // True only when the database lists the user but the session lacks the group, i.e. a
    // membership that takes effect only after a new login.
    inGroupAlready = !SessionHasGroup(st.st_gid) && DatabaseHasUserInGroup(st.st_gid);
}

std::string PortHolder(const std::string& realDevice) {
    if (realDevice.empty()) return "";
    const std::string self = std::to_string(::getpid());
    DIR* proc = ::opendir("/proc");
    if (proc) {
        while (const struct dirent* entry = ::readdir(proc)) {
            const std::string pid = entry->d_name;
            // Non-numeric entries of /proc are not processes. This process is skipped so that its
            // own attempt to open the port is not reported as the holder.
            if (pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
            const std::string fds = "/proc/" + pid + "/fd";
            DIR* dir = ::opendir(fds.c_str());  // only our own processes, unless superuser
            if (!dir) continue;
            bool holds = false;
            while (const struct dirent* fd = ::readdir(dir)) {
                if (fd->d_name[0] == '.') continue;
                // Each descriptor entry is a link; it goes through RealDevice so that it is
                // compared in the same form as `realDevice`.
                if (RealDevice(fds + "/" + fd->d_name) == realDevice) {
                    holds = true;
                    break;
                }
            }
            ::closedir(dir);
            if (holds) {
                ::closedir(proc);
                return Comm(pid);
            }
        }
        ::closedir(proc);
    }
    // No visible descriptor holds the device, so lock files are the remaining evidence.
    return LockFileHolder(realDevice);
}

}  // namespace vessilo::posix
