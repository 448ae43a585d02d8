#pragma once
// UTF-8 text as the toolkit counts it: code points decoded leniently (an invalid byte is one U+FFFD), and
// lengths and carets in UTF-16 code units, the one count of "characters" that text boxes and input methods
// share. The ATK bridge counts in code points instead, as AT-SPI clients do.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Quarlo::Widget {

// Decodes the code point at utf8[at] and advances at past it; an invalid byte is U+FFFD and one byte long.
char32_t DecodeCodePoint(std::string_view utf8, size_t& at);
// The code points of UTF-8 text; an invalid byte stands for itself as U+FFFD.
std::vector<char32_t> CodePointsOf(std::string_view utf8);
// The UTF-16 code units one code point takes (two beyond the Basic Multilingual Plane).
size_t Utf16Units(char32_t c);
// UTF-16 code units of UTF-8 text.
size_t Utf16Length(std::string_view utf8);
// The byte offset in UTF-8 text of a position counted in UTF-16 units (the end when it lies past it).
size_t ByteOffsetOfUtf16(std::string_view utf8, int32_t units);
// Code points of UTF-8 text, an invalid byte counting as one.
size_t CodePointCount(std::string_view utf8);
// How many code points lie before a byte offset (one inside a sequence counts the code point it starts).
size_t CodePointsBefore(std::string_view utf8, size_t byteOffset);
// The byte offset in UTF-8 text of a position counted in code points (the end when it lies past it).
size_t ByteOffsetOfCodePoint(std::string_view utf8, size_t codePoints);

}  // namespace Quarlo::Widget
