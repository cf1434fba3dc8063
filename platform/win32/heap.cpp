#include "platform/heap.h"

namespace vessilo {

// The Windows heap keeps freed memory already, and large pages there need a privilege that
// ordinary users do not have.
void PrepareHeap(std::size_t) {}

}  // namespace vessilo
