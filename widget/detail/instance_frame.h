#pragma once
// One message on the single-instance channel: an 8-byte header (the tag 0x514C5349, "QLSI", then the
// text's length in bytes, both 32-bit little-endian) followed by the text's bytes, taken exactly as they
// are (embedded NUL bytes included). A message that hands over the desktop's activation token has the tag
// 0x544C5349, "QLST", a 12-byte header (the token's length after the text's) and the token after the text;
// without a token the plain form is sent, which every earlier receiver understands. The receiver answers
// with one byte: 1 accepted, 0 refused.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quarlo::Widget::Detail {

inline constexpr uint32_t kInstanceTag = 0x514C5349;
inline constexpr uint32_t kInstanceTokenTag = 0x544C5349;
inline constexpr size_t kInstanceHeaderSize = 8;
inline constexpr size_t kInstanceTokenHeaderSize = 12;
// The longest text a message carries (64 KiB): enough for any path or command, small enough to hold whole.
inline constexpr size_t kInstanceTextLimit = 65536;
// Startup-notification ids and activation tokens are short; anything longer is not one.
inline constexpr size_t kInstanceTokenLimit = 1024;
inline constexpr char kInstanceAccepted = 1;
inline constexpr char kInstanceRefused = 0;

// The whole message for a text of at most kInstanceTextLimit bytes and a token of at most
// kInstanceTokenLimit (none when empty).
std::string EncodeInstanceFrame(std::string_view text, std::string_view token = {});

enum class FrameState : int32_t {
  Partial,    // well-formed so far; `missing` more bytes complete it
  Complete,   // exactly one whole message
  Malformed,  // a wrong tag or a length above its limit: refuse without reading on
};

struct FrameProgress {
  FrameState state = FrameState::Partial;
  size_t missing = 0;
};

// Judges the bytes received so far on one connection (never more than one message's worth).
FrameProgress InspectInstanceFrame(std::string_view received);

struct InstanceFrameParts {
  std::string_view text;
  std::string_view token;  // empty in the plain form
};

// A token worth handing to the desktop: printable ASCII without spaces, at most kInstanceTokenLimit bytes.
bool IsUsableActivationToken(std::string_view token);

// The text and token of a Complete message.
InstanceFrameParts SplitInstanceFrame(std::string_view complete);

}  // namespace Quarlo::Widget::Detail
