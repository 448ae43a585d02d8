#pragma once
// Random bytes from the kernel's generator, for identifiers that must not repeat across machines.

#include <cstdint>
#include <span>

namespace Quarlo::Platform {

// Fills bytes from getrandom(2), waiting for the generator to be seeded if it is not yet. False when
// the kernel refuses (no getrandom, or an error other than an interruption); bytes are then unusable.
// Callers: the usage client's id.
bool FillRandom(std::span<uint8_t> bytes);

}  // namespace Quarlo::Platform
