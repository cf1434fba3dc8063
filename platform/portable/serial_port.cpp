#include "platform/serial_port.h"

namespace vessilo {

std::string SerialPortName(int number) {
    return "COM" + std::to_string(number);
}

}  // namespace vessilo
