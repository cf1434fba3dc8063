#pragma once
// Who may use a device and who holds it, for telling a user why a port does not open.

#include <string>

namespace vessilo::posix {

// The group that owns `path` (links followed) and whether this user belongs to it in the
// group database while the running session lacks it (joined since logging in).
void DescribeOwnerGroup(const std::string& path, std::string& group, bool& inGroupAlready);

// "program (pid N)" for another process that has `realDevice` open or locked (a lock file
// in /run/lock or /var/lock); "" where none can be seen.
std::string PortHolder(const std::string& realDevice);

}  // namespace vessilo::posix
