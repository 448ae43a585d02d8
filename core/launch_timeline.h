#pragma once
// The launch path as a timeline: when QUARLO_VIEW_TIMELINE is set, each mark below is written to standard
// error once, as "timeline NAME MILLISECONDS", the time since the launch. The launch is the CLOCK_MONOTONIC
// instant in nanoseconds the variable gives (a harness sets it just before it starts the program, so the
// loader's and the kernel's part count too); any other value counts from the first mark. Off, a mark
// costs the check of one flag.

#include <cstdint>

namespace Quarlo::View {

enum class LaunchMark : int32_t {
  Main,                // the start-up sequence began
  SettingsLoaded,      // the settings record is read
  Listed,              // the start path's folder or archive is listed
  PreviewDecodeStart,  // the loader began the first fitted preview
  PreviewDecoded,
  FullDecodeStart,  // the loader began the first picture at full size
  FullDecoded,
  DisplayOpen,  // the toolkit is up: the display is open
  WindowCreated,
  WindowShown,
  FirstPaint,          // the window's first frame reached the screen
  PreviewPainted,      // the first frame with a picture in it
  FullPicturePainted,  // the first frame with a picture at full size
  Count,
};

void MarkLaunch(LaunchMark mark);

}  // namespace Quarlo::View
