/*
 * Chooses the backend for an archive: the first kRar4ProbeBytes are read, and a RAR 4 whose main
 * header carries the solid flag goes to libunarr; every other input, including one too short or
 * unreadable for the probe, goes to libarchive.
 */
#include "platform/archive/archive_stream.h"

#include <algorithm>
#include <array>

#include "platform/byte_cursor.h"

namespace Quarlo::Platform {

namespace {

constexpr std::array<uint8_t, 7> kRar4Signature = {'R', 'a', 'r', '!', 0x1A, 0x07, 0x00};
constexpr uint8_t kRar4MainHeader = 0x73;
constexpr uint16_t kRar4SolidFlag = 0x0008;

}  // namespace

bool IsSolidRar4(std::span<const uint8_t> start) {
  if (start.size() < kRar4ProbeBytes ||
      !std::equal(kRar4Signature.begin(), kRar4Signature.end(), start.begin())) {
    return false;
  }
  // The main header follows the signature directly: 2 bytes of CRC, a type byte and 2 flag bytes,
  // so 7 + 2 + 1 + 2 = 12 bytes are read.
  ByteCursor cursor(start, kRar4Signature.size());
  cursor.Skip(2);  // the header's CRC
  const uint8_t type = cursor.U8();
  const uint16_t flags = cursor.U16();
  return cursor.Ok() && type == kRar4MainHeader && (flags & kRar4SolidFlag) != 0;
}

std::unique_ptr<ArchiveStream> OpenArchiveStream(const ArchiveInput& input, StreamUse use,
                                                 StreamStatus& status) {
  std::array<uint8_t, kRar4ProbeBytes> start{};
  if (input.size >= start.size() && input.readAt(0, start) && IsSolidRar4(start)) {
    return OpenUnarrStream(input, status);
  }
  return OpenLibarchiveStream(input, use, status);
}

}  // namespace Quarlo::Platform
