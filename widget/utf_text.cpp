/*
 * Decodes UTF-8 one code point at a time, and every count and offset helper walks the text through
 * DecodeCodePoint, so they all agree that an invalid byte is one U+FFFD, one code point and one
 * UTF-16 unit. Offsets are byte indexes, and positions past the end stop at the text's size.
 */
#include "widget/utf_text.h"

namespace Quarlo::Widget {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kSurrogateLast = 0xDFFF;

// The length of a UTF-8 sequence from its lead byte, 0 for a byte that cannot lead one.
size_t SequenceLength(uint8_t lead) {
  // Continuation bytes (0x80 to 0xBF) and 0xF8 to 0xFF cannot lead. 0xC0, 0xC1 and 0xF5 to 0xF7
  // pass here but fail the overlong or range check later.
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

char32_t DecodeCodePoint(std::string_view text, size_t& at) {
  // Indexed by sequence length, this is the smallest value each length may encode; a two-byte form
  // of anything below 0x80 is overlong.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const auto lead = static_cast<uint8_t>(text[at]);
  const size_t length = SequenceLength(lead);
  if (length == 0 || at + length > text.size()) {
    ++at;
    return kReplacement;
  }
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07. For C3 A9 that gives 0x03 << 6 |
  // 0x29 = 0xE9.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      // Only the lead byte is consumed, so the byte that broke the sequence is decoded again on
      // its own and may start a valid character.
      ++at;
      return kReplacement;
    }
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not characters.
  if (c < kSmallest[length] || c > kLastCodePoint || (c >= kSurrogateFirst && c <= kSurrogateLast)) {
    ++at;
    return kReplacement;
  }
  at += length;
  return c;
}

std::vector<char32_t> CodePointsOf(std::string_view utf8) {
  std::vector<char32_t> out;
  for (size_t at = 0; at < utf8.size();) out.push_back(DecodeCodePoint(utf8, at));
  return out;
}

size_t Utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (char32_t c : CodePointsOf(utf8)) units += Utf16Units(c);
  return units;
}

size_t Utf16Units(char32_t c) { return c >= kFirstSupplementary ? 2 : 1; }

size_t ByteOffsetOfUtf16(std::string_view utf8, int32_t units) {
  size_t at = 0;
  for (int32_t seen = 0; at < utf8.size() && seen < units;) {
    // A supplementary code point adds 2, so a count that lands inside its surrogate pair returns
    // the offset after the whole code point. For example, 1 unit in a four-byte emoji gives 4.
    seen += static_cast<int32_t>(Utf16Units(DecodeCodePoint(utf8, at)));
  }
  return at;
}

size_t CodePointCount(std::string_view utf8) { return CodePointsBefore(utf8, utf8.size()); }

size_t CodePointsBefore(std::string_view utf8, size_t byteOffset) {
  size_t count = 0;
  for (size_t at = 0; at < utf8.size() && at < byteOffset; ++count) DecodeCodePoint(utf8, at);
  return count;
}

size_t ByteOffsetOfCodePoint(std::string_view utf8, size_t codePoints) {
  size_t at = 0;
  for (size_t seen = 0; at < utf8.size() && seen < codePoints; ++seen) DecodeCodePoint(utf8, at);
  return at;
}

}  // namespace Quarlo::Widget
