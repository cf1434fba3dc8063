#pragma once
// What each importer says about its device's connection, and the numbered steps the wizard
// shows before a cable transfer, built from that description and the text catalogue.

#include <string>

namespace vessilo {

// "version|date|connection code|serial cable flag|importer number" for the device's
// importer; "" for a device without one. The connection code is "A^B^C^D": A how it is
// connected (0 PC, 1 serial port, 2 USB), B how it is switched on (0 on, 1 off, 2 by
// itself), C the key to press or "PCMODE", D what the display shows when ready.
std::string ImporterDescription(int device);

// The numbered connection steps in the current language, each followed by two CRs
// ("PCMODE" by one). `port` only appears in the serial-port step. File imports
// (1000..4999) need none and give "".
std::string ConnectionInstructions(int device, int port);

// The numbered steps for one connection code and device name.
std::string ConnectionSteps(const std::string& code, const std::string& name, int port);

}  // namespace vessilo
