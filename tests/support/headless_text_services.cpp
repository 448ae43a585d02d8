// The headless clipboard and input-method bridge.

#include "tests/support/headless_text_services.h"

namespace Quarlo::Widget {
namespace Testing {

bool HeadlessClipboard::GetText(NativeHandle, std::string& out) {
  if (failing || !hasText) return false;
  out = text;
  return true;
}

// A text put replaces any image or encodings, so the clipboard holds one kind of content at a
// time; while failing is set, the content stays as it was.
bool HeadlessClipboard::PutText(NativeHandle, std::string_view value) {
  if (failing) return false;
  text = std::string(value);
  hasText = true;
  image = PixelImage{};
  encodedImage.clear();
  return true;
}

// An empty image counts as no image; encodings stored by PutEncodedImage are never returned here.
bool HeadlessClipboard::GetImage(NativeHandle, PixelImage& out) {
  if (failing || image.Empty()) return false;
  out = image;
  return true;
}

bool HeadlessClipboard::PutImage(NativeHandle, const PixelImage& value, const Input::ClipboardImageOptions&) {
  if (failing || value.Empty()) return false;
  image = value;
  hasText = false;
  text.clear();
  encodedImage.clear();
  return true;
}

// Fails without changing anything when the list is empty or any encoding has no bytes; otherwise
// the encodings replace both the text and the pixel image.
bool HeadlessClipboard::PutEncodedImage(NativeHandle, std::vector<Input::EncodedImage> encodings) {
  if (failing || encodings.empty()) return false;
  for (const Input::EncodedImage& encoding : encodings)
    if (encoding.bytes.empty()) return false;
  encodedImage = std::move(encodings);
  image = PixelImage{};
  hasText = false;
  text.clear();
  return true;
}

// Only counts the requests; no composition state is kept.
void HeadlessImeBridge::CancelComposition(Window&) { ++cancellations; }

// These static_casts rely on Input::Clipboard() and Input::ImeBridge() returning objects of the
// headless types that the factories below create.
HeadlessClipboard& TestClipboard() { return static_cast<HeadlessClipboard&>(Input::Clipboard()); }
HeadlessImeBridge& TestImeBridge() { return static_cast<HeadlessImeBridge&>(Input::ImeBridge()); }

}  // namespace Testing

namespace Input {

std::unique_ptr<IClipboard> CreateSystemClipboard() { return std::make_unique<Testing::HeadlessClipboard>(); }
std::unique_ptr<IImeBridge> CreateSystemImeBridge() { return std::make_unique<Testing::HeadlessImeBridge>(); }

}  // namespace Input
}  // namespace Quarlo::Widget
