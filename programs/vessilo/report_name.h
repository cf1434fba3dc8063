#pragma once
// Where `vessilo read` puts its report when no output is named.

#include <string>

namespace vessilo::front_door {

// "<device>-<yyyy-mm-dd>.html" in the current folder, as an absolute path; a name that is
// taken gets "-2", "-3", ... so that an earlier report is never replaced. "" when the
// current folder cannot be told.
std::string DefaultReportPath(int device);

}  // namespace vessilo::front_door
