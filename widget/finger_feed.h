#pragma once
// Test mode only: end-to-end tests hand the real program touchpad and touch-screen input that no X test
// tool can make (a pinch, smooth scrolling with its source device, a tap). Each line written to a FIFO
// becomes the native event a compositor would deliver, filled with a touchpad's or touch screen's source
// device, and goes through the native window's own event handling, so the path from the desktop's event to
// the widgets is the one users hit. The program starts the feed only when the test-mode switches ask for it.
//
// Lines (window pixels, scroll units as the desktop reports them):
//   scroll DX DY X Y        a touchpad's smooth-scroll delta at a point
//   scroll-stop X Y         the touchpad's fingers lifted (as Wayland reports it; X11 never does)
//   pinch PHASE SCALE X Y   a touchpad pinch: PHASE is begin, update or end; SCALE against the begin's
//   tap X Y                 a finger's press and release on a touch screen
// A line that is not one of these is refused and reported as such.

#include <functional>
#include <string>

#include "widget/links.h"

namespace Quarlo::Widget {

// Called by the program's start once the window is shown: reads lines from the FIFO at path (made by the
// test) for as long as the program runs, handing each to the native window behind handle, then calls
// played with the line, or with "refused " and the line. False when the FIFO cannot be opened or the
// backend cannot make such events.
bool StartFingerFeed(const std::string& path, NativeHandle handle,
                     std::function<void(const std::string&)> played);

}  // namespace Quarlo::Widget
