#pragma once
// Counted read from a serial port with one overall deadline, dispatching window events while
// it waits so that Cancel stays live.

#include <cstdint>
#include <string>
#include <vector>

#include "core/session/run_frame.h"
#include "platform/serial_port.h"

namespace vessilo {

// Reads up to count + 1 bytes (one per pass) from `port` into `buffer`, waiting for each
// only until `timeoutMs` (0 means 3000) after the start of the whole read, or until the
// frame's cancel flag is set; once the deadline has passed, only bytes already waiting are taken.
// The buffer ends up holding exactly the bytes read (one unchanged byte when none was read).
// Returns the bytes read as text, a byte 0 written as a blank.
//
// `quietMs` above 0 ends the last pass early: once `count` bytes are in, it waits for one
// more only until the line has been quiet that long after the count-th byte, deadline or
// not. That is enough to catch an overlong reply, whose extra byte follows at once, without
// waiting out the whole deadline after every good one.
std::string ReadCounted(RunFrame& frame, SerialPort& port, std::vector<uint8_t>& buffer,
                        uint32_t timeoutMs, int count, uint32_t quietMs = 0);

}  // namespace vessilo
