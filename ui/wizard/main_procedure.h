#pragma once
// The program's main procedure: read the invocation, check the host installation, choose
// the language, open the wizard on the named device and run the event loop until the
// wizard is closed.

#include <string>

namespace vessilo {

void RunMainProcedure(const std::string& invocationText);

}  // namespace vessilo
