#pragma once
// The picture on screen made ready for the clipboard: the files the desktop's programs paste (PNG and
// BMP, both with straight alpha) of its first frame. A picture near the limit takes seconds to encode
// and as much memory again as its pixels, so the files are made from the picture's own tiles, row by
// row, on a worker thread: the BMP is the only buffer as large as the pixels.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/pictures/loaded_picture.h"
#include "widget/input/clipboard.h"
#include "widget/links.h"

namespace Quarlo::View {

// Pictures above this many pixels are not copied: the encodings would hold several gigabytes.
inline constexpr uint64_t kMaxClipboardPixels = 200'000'000;

enum class ClipboardPictureStatus : int32_t {
  Ready = 0,
  NotDecoded = 1,  // no picture yet, a preview only, a failed decode, no frame or no pixels
  TooLarge = 2,    // above kMaxClipboardPixels
};

// Whether a picture of this size may go to the clipboard (at most kMaxClipboardPixels).
bool FitsTheClipboard(uint32_t width, uint32_t height);

// Whether picture can go to the clipboard.
ClipboardPictureStatus ClipboardStatusOf(const LoadedPicture* picture);

// The PNG ("image/png") and BMP ("image/bmp") files of frame 0 of a Ready picture, its tiles put
// together (zeros where none lies), both with straight alpha (an opaque picture's PNG is RGB and its
// BMP has 24-bit rows). Empty when either encoding fails, or as soon as stop is raised. Any thread.
std::vector<Widget::Input::EncodedImage> ClipboardEncodings(const LoadedPicture& picture,
                                                            const std::atomic<bool>& stop);

// ClipboardEncodings on a worker thread while the user-interface thread's loop runs on; owner takes no
// input meanwhile, as under a modal dialog. Empty when the encoding failed, when a copy is already
// being encoded, or when the program quits meanwhile (the worker is stopped and waited for). Called by
// Copy picture on the user-interface thread.
std::vector<Widget::Input::EncodedImage> EncodeOffTheLoop(Widget::NativeHandle owner,
                                                          std::shared_ptr<const LoadedPicture> picture);

}  // namespace Quarlo::View
