#pragma once
// A host import folder that cannot be reached, told before the device is read.

#include <string>

namespace vessilo::batch {

// "" when the edition's import folder can be named on this machine (or none is set: that
// has its own message); otherwise why not and what to do. UTF-8.
std::string ImportFolderProblem(const std::string& editionKey);

}  // namespace vessilo::batch
