#pragma once
// The deviceId of the exports: model and serial number as letters, digits and single
// dashes, safe in file names and URLs.

#include <string>

namespace vessilo::batch {

// Every run of other characters becomes one dash; none at either end.
std::string DeviceIdOf(const std::string& modelAndSerial);

}  // namespace vessilo::batch
