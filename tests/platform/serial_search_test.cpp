// The port search the Linux way: device paths, the device folder's ttyUSB/ttyACM and by-id
// names without links, links in any case, and why a port does not open.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/serial_port.h"
#include "tests/platform/test_prefix.h"

namespace vessilo {
namespace {

using test::ScopedEnvironment;
using test::TestPrefix;

// A pseudo-terminal whose device end is linked under a name in a test device folder.
class Device {
  public:
    // Opens and unlocks a pseudo-terminal master; Path is the device node from ptsname, which the
    // tests link to under port names. A failed step is reported through EXPECT without stopping
    // the test.
    Device() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master_, 0);
        EXPECT_EQ(::grantpt(master_), 0);
        EXPECT_EQ(::unlockpt(master_), 0);
        path_ = ::ptsname(master_);
    }
    ~Device() { ::close(master_); }
    // Copying is deleted so that only one Device closes a given master descriptor.
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    const std::string& Path() const { return path_; }

  private:
    int master_ = -1;
    std::string path_;
};

class SerialSearchTest : public ::testing::Test {
  protected:
    // The device folder lies inside the prefix and goes away with it. Setting
    // VESSILO_TEST_DEVICE_FOLDER to it is what lets ListSerialPorts find the links these tests
    // make, and serial/by-id starts empty for tests that add stable names.
    SerialSearchTest() {
        folder_ = prefix_.Root() + "/dev";
        std::filesystem::create_directories(folder_ + "/serial/by-id");
        deviceFolder_.Set("VESSILO_TEST_DEVICE_FOLDER", folder_);
    }
    // <device folder>/<name> linking to `target`; returns the link's path.
    std::string Link(const std::string& target, const std::string& name) {
        // create_symlink throws if the name already exists, so each name can be linked only once
        // per test.
        std::filesystem::create_symlink(target, folder_ + "/" + name);
        return folder_ + "/" + name;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        // Only the names, in the order ListSerialPorts returns them.
        for (const SerialPortInfo& info : ListSerialPorts()) names.push_back(info.name);
        return names;
    }

    // prefix_ is declared first, so its root exists before the constructor body uses it, and it is
    // destroyed last, after the environment variable is restored.
    TestPrefix prefix_;
    ScopedEnvironment deviceFolder_;
    std::string folder_;
};

TEST(ComPortNumberTest, ReadsNumbersAndComNamesOnly) {
    const struct {
        const char* text;
        int number;
    } cases[] = {{"3", 3},       {"COM3", 3},  {"com3", 3},  {"Com256", 256}, {"256", 256},
                 {"0", 0},       {"257", 0},   {"COM0", 0},  {"COM", 0},      {"", 0},
                 {"COM3x", 0},   {"-3", 0},    {"COM0003", 0}, {"/dev/ttyUSB0", 0}, {"LPT1", 0}};
    // A plain number, or COM in any case followed by one, is accepted from 1 to 256. Zero, 257,
    // leading zeros as in COM0003, trailing text, signs and other names give 0.
    for (const auto& c : cases) EXPECT_EQ(ComPortNumber(c.text), c.number) << c.text;
}

TEST_F(SerialSearchTest, WithoutLinksFindsStableNamesFirstThenUsbAndAcmInNumberOrder) {
    Device acm, usb2, usb10, serial;
    Link(acm.Path(), "ttyACM0");
    const std::string usb2Path = Link(usb2.Path(), "ttyUSB2");
    Link(usb10.Path(), "ttyUSB10");
    Link(serial.Path(), "ttyS0");  // only when named
    std::filesystem::create_symlink("../../ttyACM0", folder_ + "/serial/by-id/usb-Maker_Meter-if00");
    std::filesystem::create_symlink("/nowhere", folder_ + "/serial/by-id/usb-Gone-if00");

    // ttyS0 is left out, and ttyACM0 comes first because a by-id link leads to it. Then ttyUSB2
    // comes before ttyUSB10, by number rather than text order. The by-id link to /nowhere adds
    // nothing.
    EXPECT_EQ(Names(), (std::vector<std::string>{folder_ + "/ttyACM0", usb2Path, folder_ + "/ttyUSB10"}));
    const std::vector<SerialPortInfo> ports = ListSerialPorts();
    ASSERT_EQ(ports.size(), 3u);
    // For the first port, both the by-id name and the pseudo-terminal behind the links are
    // reported.
    EXPECT_EQ(ports[0].byId, folder_ + "/serial/by-id/usb-Maker_Meter-if00");
    EXPECT_EQ(ports[0].device, acm.Path());
    // ttyUSB2 carries the number 2 from its name.
    EXPECT_EQ(ports[1].number, 2);
    // The numbers the transfer run tries lead to these devices, by their own names.
    EXPECT_EQ(SerialPortName(2), usb2Path);
    EXPECT_EQ(SerialPortName(4), "COM4");
    EXPECT_TRUE(OpenSerialPort(3) != nullptr);
    EXPECT_TRUE(OpenSerialPort(4) == nullptr);
}

TEST_F(SerialSearchTest, PrefixLinksInAnyCaseReplaceTheSearch) {
    Device linked, found;
    Link(found.Path(), "ttyUSB0");
    prefix_.Link(linked.Path(), "COM7");
    // A COM7 link in the prefix's dosdevices replaces the device-folder search: ttyUSB0 is not
    // listed, and number 1 stays an unopened COM1.
    EXPECT_EQ(Names(), std::vector<std::string>{"COM7"});
    EXPECT_TRUE(OpenSerialPort(7) != nullptr);
    EXPECT_TRUE(OpenSerialPort(1) == nullptr);
    EXPECT_EQ(SerialPortName(1), "COM1");
}

TEST_F(SerialSearchTest, ADevicePathTakesANumberTheSearchReaches) {
    Device device;
    const std::string path = Link(device.Path(), "ttyS4");
    // A device path is given a number from 1 to kLastComPort, and the same number again on a
    // second call, so SerialPortName and OpenSerialPort lead back to that path.
    const int number = NameSerialPort(path);
    ASSERT_GE(number, 1);
    ASSERT_LE(number, kLastComPort);
    EXPECT_EQ(NameSerialPort(path), number);
    EXPECT_EQ(SerialPortName(number), path);
    EXPECT_TRUE(OpenSerialPort(number) != nullptr);
    // A COM name maps to its own number; a bare device name that is not a path gives 0.
    EXPECT_EQ(NameSerialPort("COM5"), 5);
    EXPECT_EQ(NameSerialPort("ttyUSB0"), 0);  // neither a path nor a COM name
}

TEST_F(SerialSearchTest, ChecksTellMissingInUseAndNotSerialApart) {
    Device device;
    const std::string usb = Link(device.Path(), "ttyUSB0");
    const std::string gone = Link(folder_ + "/ttyUSB9", "ttyUSB1");  // leads nowhere
    const std::string plain = folder_ + "/notes.txt";
    TestPrefix::WriteFile(plain, "not a port");

    // CheckSerialPort takes numbers, so each path is named first. The working link is Usable, the
    // dangling one Missing with advice naming the target it lacks, and a regular file NotSerial.
    EXPECT_EQ(CheckSerialPort(NameSerialPort(usb)).state, SerialPortState::Usable);
    const SerialPortCheck missing = CheckSerialPort(NameSerialPort(gone));
    EXPECT_EQ(missing.state, SerialPortState::Missing);
    EXPECT_NE(SerialPortAdvice(missing).find(folder_ + "/ttyUSB9, which is not there"), std::string::npos)
        << SerialPortAdvice(missing);
    EXPECT_EQ(CheckSerialPort(NameSerialPort(plain)).state, SerialPortState::NotSerial);

    // Held through another opening, as another program would hold it.
    std::unique_ptr<SerialPort> held = OpenSerialPort(NameSerialPort(usb));
    ASSERT_TRUE(held != nullptr);
    // While the port is held, a second check sees InUse; after reset the same check is Usable
    // again.
    const SerialPortCheck busy = CheckSerialPort(NameSerialPort(usb));
    EXPECT_EQ(busy.state, SerialPortState::InUse);
    EXPECT_NE(SerialPortAdvice(busy).find("in use by another program"), std::string::npos);
    held.reset();
    EXPECT_EQ(CheckSerialPort(NameSerialPort(usb)).state, SerialPortState::Usable);
}

TEST(SerialPortAdviceTest, NamesTheFixForEachState) {
    // Fills in a name and a device, so each piece of advice can be matched against both.
    auto check = [](SerialPortState state) {
        SerialPortCheck c;
        c.state = state;
        c.name = "COM1";
        c.device = "/dev/ttyUSB0";
        return c;
    };
    // Denied with a known group gives the usermod command. When the user is already a member, it
    // gives logging out and in or newgrp. With no group known, the advice turns to the
    // administrator.
    SerialPortCheck denied = check(SerialPortState::Denied);
    denied.group = "dialout";
    SerialPortCheck joined = denied;
    joined.inGroupAlready = true;
    SerialPortCheck unknownGroup = check(SerialPortState::Denied);
    // The holder text appears in the advice as given.
    SerialPortCheck held = check(SerialPortState::InUse);
    held.holder = "minicom (pid 42)";
    SerialPortCheck failed = check(SerialPortState::Failed);
    failed.systemText = "Input/output error";
    const struct {
        SerialPortCheck check;
        const char* expected;
    } cases[] = {
        {check(SerialPortState::Usable), ""},
        {denied, "permission denied opening COM1 (/dev/ttyUSB0): only members of the group "
                 "\"dialout\" may use it; join it with: sudo usermod -aG dialout \"$USER\", then "
                 "log out and in again"},
        {joined, "log out and in again (or run: newgrp dialout)"},
        {unknownGroup, "ask the administrator"},
        {held, "COM1 (/dev/ttyUSB0) is in use by another program (minicom (pid 42)); close that"},
        {check(SerialPortState::Missing), "COM1 leads to /dev/ttyUSB0, which is not there"},
        {check(SerialPortState::NotSerial), "is not a serial port"},
        {failed, "cannot open COM1 (/dev/ttyUSB0): Input/output error"},
    };
    for (const auto& c : cases) {
        const std::string advice = SerialPortAdvice(c.check);
        // An empty expectation requires empty advice, as for a usable port. Otherwise the expected
        // text need only appear somewhere in the advice.
        if (*c.expected == '\0') {
            EXPECT_EQ(advice, "");
        } else {
            EXPECT_NE(advice.find(c.expected), std::string::npos) << advice;
        }
    }
}

}  // namespace
}  // namespace vessilo
