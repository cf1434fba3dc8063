#pragma once
// The device end of a pseudo-terminal, linked as comN in a test prefix: the test writes
// what the device would send and reads what the program sent.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "tests/platform/test_prefix.h"

namespace vessilo::test {

class PseudoTerminal {
  public:
    PseudoTerminal(TestPrefix& prefix, int portNumber) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master_, 0);
        EXPECT_EQ(::grantpt(master_), 0);
        EXPECT_EQ(::unlockpt(master_), 0);
        prefix.Link(::ptsname(master_), "com" + std::to_string(portNumber));
    }
    ~PseudoTerminal() {
        if (master_ >= 0) ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    void Send(const std::string& bytes) {
        EXPECT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Reads what arrived from the program, waiting up to `ms` for the first byte.
    std::string Receive(int ms) {
        std::string bytes;
        struct pollfd p = {master_, POLLIN, 0};
        while (::poll(&p, 1, bytes.empty() ? ms : 50) > 0) {
            char chunk[256];
            const ssize_t got = ::read(master_, chunk, sizeof chunk);
            if (got <= 0) break;
            bytes.append(chunk, static_cast<size_t>(got));
        }
        return bytes;
    }

    void Hangup() {
        ::close(master_);
        master_ = -1;
    }

  private:
    int master_ = -1;
};

}  // namespace vessilo::test
