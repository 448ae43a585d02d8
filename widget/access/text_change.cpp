// The smallest removal and insertion between two texts, in whole code points.

#include "widget/access/text_change.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "widget/utf_text.h"

namespace Quarlo::Widget::Access {
namespace {

// Byte offsets where each code point of text starts, with the text's end after them.
std::vector<size_t> Starts(std::string_view text) {
  // The end offset comes last, so code point i always spans starts[i] to starts[i+1]. For example,
  // "aé" gives [0, 1, 3].
  std::vector<size_t> starts;
  for (size_t at = 0; at < text.size();) {
    starts.push_back(at);
    DecodeCodePoint(text, at);
  }
  starts.push_back(text.size());
  return starts;
}

std::string_view Piece(std::string_view text, const std::vector<size_t>& starts, size_t from, size_t to) {
  return text.substr(starts[from], starts[to] - starts[from]);
}

}  // namespace

TextChange ChangeBetween(std::string_view before, std::string_view after) {
  const std::vector<size_t> a = Starts(before);
  const std::vector<size_t> b = Starts(after);
  const size_t countA = a.size() - 1;
  const size_t countB = b.size() - 1;
  size_t head = 0;
  while (head < countA && head < countB &&
         Piece(before, a, head, head + 1) == Piece(after, b, head, head + 1)) {
    ++head;
  }
  size_t tail = 0;
  // The tail may not reach into the head, so shared text is not counted twice. For example, "aa"
  // to "aaa" gives a head of 2 and a tail of 0, with "a" inserted at position 2.
  while (tail < countA - head && tail < countB - head &&
         Piece(before, a, countA - tail - 1, countA - tail) ==
             Piece(after, b, countB - tail - 1, countB - tail)) {
    ++tail;
  }
  TextChange change;
  // A head past the int32 maximum is clamped to it.
  change.position = static_cast<int32_t>(std::min<size_t>(head, std::numeric_limits<int32_t>::max()));
  change.removed = std::string(Piece(before, a, head, countA - tail));
  change.inserted = std::string(Piece(after, b, head, countB - tail));
  return change;
}

}  // namespace Quarlo::Widget::Access
