#pragma once
// The viewer window's size when no placement was saved, and the smallest saved placement it restores:
// the window uses them to place itself, and the pages to size the previews asked for before the window is
// up.

#include "widget/geometry.h"

namespace App {

// The viewer window's size in DIPs when no placement was saved.
inline constexpr Quarlo::Widget::Size kDefaultWindowSize{1100, 760};
// A saved placement smaller than this (screen pixels) is not restored.
inline constexpr float kMinRestoredWidth = 200;
inline constexpr float kMinRestoredHeight = 150;

}  // namespace App
