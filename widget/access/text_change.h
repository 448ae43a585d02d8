#pragma once
// How a text element's value changed, as accessibility clients are told it: the one stretch that was
// removed and the one inserted in its place, at a position counted in characters (code points). A screen
// reader speaks the inserted text, so typing one character must not read as the whole text replaced.

#include <cstdint>
#include <string>
#include <string_view>

namespace Quarlo::Widget::Access {

struct TextChange {
  int32_t position = 0;  // characters before the change
  std::string removed;   // UTF-8; empty when nothing was removed
  std::string inserted;  // UTF-8; empty when nothing was inserted
  friend bool operator==(const TextChange&, const TextChange&) = default;
};

// The smallest change that turns before into after: the common start and the common end (not overlapping
// it) are kept, whole code points only.
TextChange ChangeBetween(std::string_view before, std::string_view after);

}  // namespace Quarlo::Widget::Access
