/*
 * Parses COM port names and turns the result of a port check into one line of advice for the user.
 * ComPortNumber accepts "COMn" in any case or bare digits. SerialPortAdvice picks its sentence
 * from the check's state and names the port through Shown, so a COM name and the device behind it
 * both appear.
 */
#include "platform/serial_port.h"

namespace vessilo {

int ComPortNumber(const std::string& text) {
    size_t digits = 0;
    // The prefix counts only when something follows it. "| 0x20" folds ASCII capitals to small
    // letters, so "Com12", "COM12" and "12" all read the digits 12.
    if (text.size() > 3 && (text[0] | 0x20) == 'c' && (text[1] | 0x20) == 'o' &&
        (text[2] | 0x20) == 'm') {
        digits = 3;
    }
    // Rejects an empty number and more than three digits, which also keeps the value below 1000.
    // "COM" alone is only three characters long, so it is read as digits and fails on 'C'.
    if (digits == text.size() || text.size() - digits > 3) return 0;
    int number = 0;
    for (size_t i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        number = number * 10 + (text[i] - '0');
    }
    // 0 means no port, so "COM0" and numbers beyond kLastComPort are refused.
    return number >= 1 && number <= kLastComPort ? number : 0;
}

namespace {

// "COM1 (/dev/ttyUSB0)" where a COM name stands for a device, else the device path alone.
std::string Shown(const SerialPortCheck& check) {
    // An empty device, or one equal to the name, has nothing extra to show.
    if (check.device.empty() || check.device == check.name) return check.name;
    return check.name + " (" + check.device + ")";
}

std::string DeniedAdvice(const SerialPortCheck& check) {
    const std::string head = "permission denied opening " + Shown(check) + ": ";
    // With no group known, only general advice is possible; otherwise the text depends on whether
    // the user is already a member.
    if (check.group.empty()) {
        return head + "this user may not use the port; ask the administrator for access to it";
    }
    if (check.inGroupAlready) {
        return head + "you are in the group \"" + check.group +
               "\" that may use it, but this session started before you joined it; log out "
               "and in again (or run: newgrp " + check.group + ")";
    }
    return head + "only members of the group \"" + check.group +
           "\" may use it; join it with: sudo usermod -aG " + check.group +
           " \"$USER\", then log out and in again";
}

}  // namespace

std::string SerialPortAdvice(const SerialPortCheck& check) {
    switch (check.state) {
        case SerialPortState::Usable:
            // A usable port needs no advice, so the result is "".
            return "";
        case SerialPortState::Missing:
            // When a COM name leads to a device path, both are named, so the user can tell a
            // missing device from a wrong link.
            if (!check.device.empty() && check.device != check.name) {
                return check.name + " leads to " + check.device +
                       ", which is not there; plug the cable in, or correct the link";
            }
            return check.name + " is not there; plug the cable in and check the port's name";
        case SerialPortState::Denied:
            return DeniedAdvice(check);
        case SerialPortState::InUse:
            return Shown(check) + " is in use by another program" +
                   (check.holder.empty() ? std::string() : " (" + check.holder + ")") +
                   "; close that program and try again";
        case SerialPortState::NotSerial:
            return Shown(check) + " is not a serial port; name the meter's cable";
        // Failed and any state not listed share the generic message; the system's text is added
        // when there is one.
        case SerialPortState::Failed:
        default:
            return "cannot open " + Shown(check) +
                   (check.systemText.empty() ? std::string() : ": " + check.systemText);
    }
}

}  // namespace vessilo
