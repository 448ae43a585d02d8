// Encoding and judging single-instance messages.

#include "widget/detail/instance_frame.h"

#include <algorithm>

namespace Quarlo::Widget::Detail {
namespace {

// Appends the four bytes lowest first, so 0x01020304 is written as 04 03 02 01.
void AppendLittleEndian(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Reads only the first four bytes, starting from the fourth and shifting each earlier one in. The
// caller must make sure four bytes are present.
uint32_t ReadLittleEndian(std::string_view bytes) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

// Any tag other than the token tag gets the 8-byte header. Callers reject unknown tags first or
// pass only Complete frames.
size_t HeaderSizeOf(uint32_t tag) {
  return tag == kInstanceTokenTag ? kInstanceTokenHeaderSize : kInstanceHeaderSize;
}

}  // namespace

// An empty token picks the plain form. Lengths are cut to 32 bits, so callers must keep within the
// limits.
std::string EncodeInstanceFrame(std::string_view text, std::string_view token) {
  const bool withToken = !token.empty();
  std::string frame;
  frame.reserve(kInstanceTokenHeaderSize + text.size() + token.size());
  AppendLittleEndian(frame, withToken ? kInstanceTokenTag : kInstanceTag);
  AppendLittleEndian(frame, static_cast<uint32_t>(text.size()));
  if (withToken) AppendLittleEndian(frame, static_cast<uint32_t>(token.size()));
  frame += text;
  frame += token;
  return frame;
}

// Traced with the token tag: 10 bytes gives Partial, missing 2. With a text length of 5 and a
// token length of 3, the total is 20. 17 bytes gives Partial, missing 3; 20 gives Complete; 21
// gives Malformed.
FrameProgress InspectInstanceFrame(std::string_view received) {
  if (received.size() < 4) return {FrameState::Partial, 4 - received.size()};
  // The tag is judged as soon as it is whole, so a stranger is turned away before it sends more.
  const uint32_t tag = ReadLittleEndian(received);
  if (tag != kInstanceTag && tag != kInstanceTokenTag) return {FrameState::Malformed, 0};
  const size_t header = HeaderSizeOf(tag);
  if (received.size() < header) return {FrameState::Partial, header - received.size()};
  const uint32_t textLength = ReadLittleEndian(received.substr(4));
  const uint32_t tokenLength = tag == kInstanceTokenTag ? ReadLittleEndian(received.substr(8)) : 0;
  // Lengths are bounded before they are summed, so an oversized claim is refused at once and the
  // total cannot overflow.
  if (textLength > kInstanceTextLimit || tokenLength > kInstanceTokenLimit) return {FrameState::Malformed, 0};
  const size_t total = header + textLength + tokenLength;
  if (received.size() < total) return {FrameState::Partial, total - received.size()};
  return {received.size() == total ? FrameState::Complete : FrameState::Malformed, 0};
}

// Only bytes 0x21 to 0x7E pass. A byte of 0x80 or above fails whether char is signed or unsigned.
bool IsUsableActivationToken(std::string_view token) {
  return !token.empty() && token.size() <= kInstanceTokenLimit &&
         std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// Nothing is checked here: the text starts after the header and the token is everything after the
// text.
InstanceFrameParts SplitInstanceFrame(std::string_view complete) {
  const size_t header = HeaderSizeOf(ReadLittleEndian(complete));
  const uint32_t textLength = ReadLittleEndian(complete.substr(4));
  return {complete.substr(header, textLength), complete.substr(header + textLength)};
}

}  // namespace Quarlo::Widget::Detail
