/*
 * Fills the span through repeated getrandom calls, since one call may return fewer bytes than
 * asked; interruptions retry, other errors give false.
 */
#include "platform/random_bytes.h"

#include <sys/random.h>

#include <cerrno>

namespace Quarlo::Platform {

bool FillRandom(std::span<uint8_t> bytes) {
  size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    filled += static_cast<size_t>(got);
  }
  return true;
}

}  // namespace Quarlo::Platform
