#pragma once
// The picture on screen made ready for the clipboard: its first frame in one buffer, and the files the
// desktop's programs paste (PNG and BMP, both with straight alpha).

#include <cstdint>
#include <vector>

#include "core/pictures/loaded_picture.h"
#include "widget/input/clipboard.h"

namespace Quarlo::View {

// Pictures above this many pixels are not copied: the encodings would hold several gigabytes.
inline constexpr uint64_t kMaxClipboardPixels = 200'000'000;

enum class ClipboardPictureStatus : int32_t {
  Ready = 0,
  NotDecoded = 1,  // no picture yet, a preview only, a failed decode or no frame
  TooLarge = 2,    // above kMaxClipboardPixels
};

// Whether a picture of this size may go to the clipboard (at most kMaxClipboardPixels).
bool FitsTheClipboard(uint32_t width, uint32_t height);

struct ClipboardPixels {
  ClipboardPictureStatus status = ClipboardPictureStatus::NotDecoded;
  uint32_t width = 0, height = 0;
  PixelBytes bgra;  // premultiplied, width × height × 4, empty unless Ready
};

// Frame 0 of picture with its tiles put together in one zero-filled buffer.
ClipboardPixels AssembleFirstFrame(const LoadedPicture* picture);

// The PNG ("image/png") and BMP ("image/bmp") files of premultiplied BGRA pixels, both with straight
// alpha (an opaque picture's BMP has 24-bit rows). Empty when either encoding fails.
std::vector<Widget::Input::EncodedImage> ClipboardEncodings(const PixelBytes& bgra, uint32_t width,
                                                            uint32_t height);

}  // namespace Quarlo::View
