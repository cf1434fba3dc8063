#pragma once
// Helpers shared by the Win32 implementation.

#include <windows.h>

namespace vessilo::win32 {

// While alive, a drive without a medium (an empty card reader, say) fails quietly instead
// of the system asking the user to insert one.
class QuietDriveErrors {
  public:
    QuietDriveErrors();
    ~QuietDriveErrors();
    QuietDriveErrors(const QuietDriveErrors&) = delete;
    QuietDriveErrors& operator=(const QuietDriveErrors&) = delete;

  private:
    UINT previous_;
};

}  // namespace vessilo::win32
