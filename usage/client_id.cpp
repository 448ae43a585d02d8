/*
 * Returns a stable usage client id: the hive key is opened or created, and a stored value of
 * exactly kClientIdLength characters is returned as is. Otherwise a new id is made and stored when
 * the key opened. A new id is the lowercase hex of kClientIdBytes filled bytes; when the fill
 * fails, it is the steady-clock milliseconds followed by the process id.
 */
#include "usage/client_id.h"

#include <unistd.h>

#include <array>
#include <chrono>

#include "platform/registry/hive.h"

namespace Quarlo::Usage {

namespace {

std::string NewClientId(RandomFill fill) {
  std::array<uint8_t, kClientIdBytes> bytes{};
  if (fill(bytes)) return HexOf(bytes);
  const auto sinceBoot = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return std::to_string(sinceBoot.count()) + std::to_string(getpid());
}

}  // namespace

std::string HexOf(std::span<const uint8_t> bytes) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * bytes.size());
  for (const uint8_t byte : bytes) {
    // The high nibble comes first, so 0x3A becomes "3a".
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0x0f];
  }
  return text;
}

std::string UsageClientId(Platform::Hive& hive, std::string_view keyPath, RandomFill fill) {
  const Platform::HiveResult<Platform::HiveKey> key = hive.Root().Create(keyPath);
  if (key.Ok()) {
    Platform::HiveResult<std::string> stored = key.value.GetString(kUsageIdValue);
    if (stored.Ok() && stored.value.size() == kClientIdLength) return std::move(stored.value);
  }
  std::string id = NewClientId(fill);
  if (key.Ok()) key.value.Set(kUsageIdValue, id);
  return id;
}

}  // namespace Quarlo::Usage
