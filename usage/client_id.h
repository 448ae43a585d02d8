#pragma once
// The pseudonymous client id: 32 lower-case hexadecimal digits drawn once and kept in the hive as
// "UsageId" below the settings key, so that one user's runs count as one client until the value is
// deleted. It says nothing about the user or the machine.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/random_bytes.h"

namespace Quarlo::Platform {
class Hive;
}

namespace Quarlo::Usage {

inline constexpr std::string_view kUsageIdValue = "UsageId";
inline constexpr size_t kClientIdBytes = 16;
inline constexpr size_t kClientIdLength = 2 * kClientIdBytes;

// Fills bytes with random bytes; false when it could not.
using RandomFill = bool (*)(std::span<uint8_t> bytes);

// bytes as lower-case hexadecimal digits, high nibble first.
std::string HexOf(std::span<const uint8_t> bytes);

// The client id kept as UsageId under keyPath, which is created if missing. A string of exactly
// kClientIdLength characters is used as it is; anything else (missing, shorter, longer, not a string)
// is replaced by kClientIdBytes random bytes in hexadecimal and stored. When the generator fails, the
// milliseconds since boot followed by the process id stand in; being shorter, they are replaced on the
// next run. A hive that cannot be written only means the id is not kept.
std::string UsageClientId(Platform::Hive& hive, std::string_view keyPath,
                          RandomFill fill = Platform::FillRandom);

}  // namespace Quarlo::Usage
