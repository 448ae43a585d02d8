#include "fileops/clipboard_picture.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/imaging/picture_encoder.h"
#include "platform/imaging/pixel_ops.h"
#include "widget/application.h"
#include "widget/window.h"

namespace Quarlo::View {

namespace {

// A showable picture at its full size: a preview's pixels are a reduced stand-in, not the picture to copy.
bool Usable(const LoadedPicture* picture) { return IsShowable(picture) && !picture->preview; }

// A tile whose pixels cover it and which starts inside the frame; others are left out, as zeros.
bool Placeable(const PictureTile& tile, uint32_t width, uint32_t height) {
  return tile.pixels && tile.PixelWidth() == tile.width && tile.PixelHeight() == tile.height &&
         tile.pixels->size() >= size_t(tile.width) * size_t(tile.height) * 4 && tile.x >= 0 && tile.y >= 0 &&
         uint32_t(tile.x) < width && uint32_t(tile.y) < height;
}

// Frame 0's rows, one at a time in a buffer of one row: from the frame's own buffer, or put together
// from the tiles that cross the row, clipped to the frame. Straight, or premultiplied as held.
class FrameRows {
 public:
  FrameRows(const LoadedPicture& picture, const std::atomic<bool>& stop)
      : width_(uint32_t(picture.width)), height_(uint32_t(picture.height)), stop_(stop) {
    if (!picture.tiles.empty() && !picture.tiles[0].empty()) {
      for (const PictureTile& tile : picture.tiles[0])
        if (Placeable(tile, width_, height_)) tiles_.push_back(&tile);
      usable_ = true;
    } else if (const PixelBuffer& pixels = picture.frames[0].pixels;
               pixels && pixels->size() >= size_t(width_) * height_ * 4) {
      frame_ = pixels->data();
      usable_ = true;
    }
    row_.resize(size_t(width_) * 4);
  }

  bool Usable() const { return usable_; }

  // Row y as held (premultiplied); null once stop is raised.
  const uint8_t* Premultiplied(uint32_t y) {
    if (stop_.load(std::memory_order_relaxed)) return nullptr;
    if (frame_) return frame_ + size_t(y) * width_ * 4;
    std::fill(row_.begin(), row_.end(), 0);
    for (const PictureTile* tile : tiles_) {
      if (y < uint32_t(tile->y) || y - uint32_t(tile->y) >= uint32_t(tile->height)) continue;
      const size_t columns = std::min<size_t>(size_t(tile->width), width_ - uint32_t(tile->x));
      const uint8_t* from = tile->pixels->data() + size_t(y - uint32_t(tile->y)) * size_t(tile->width) * 4;
      std::memcpy(row_.data() + size_t(tile->x) * 4, from, columns * 4);
    }
    return row_.data();
  }

  // Row y made straight, as the encoders take it.
  const uint8_t* Straight(uint32_t y) {
    const uint8_t* row = Premultiplied(y);
    if (!row) return nullptr;
    if (row != row_.data()) std::memcpy(row_.data(), row, row_.size());
    Imaging::Unpremultiply(row_.data(), width_);
    return row_.data();
  }

  // Whether some pixel is not opaque (uncovered parts of a tiled frame count as transparent).
  bool HasAlpha() {
    for (uint32_t y = 0; y < height_; ++y) {
      const uint8_t* row = Premultiplied(y);
      if (!row || Imaging::AnyAlphaBelowOpaque({row, row_.size()})) return true;
    }
    return false;
  }

 private:
  uint32_t width_, height_;
  const std::atomic<bool>& stop_;
  std::vector<const PictureTile*> tiles_;
  const uint8_t* frame_ = nullptr;
  bool usable_ = false;
  PixelBytes row_;
};

// True while a copy is encoded; the user-interface thread's alone. A second copy asked for meanwhile
// (a command from another start) would double the memory a copy takes.
bool encoding = false;

}  // namespace

bool FitsTheClipboard(uint32_t width, uint32_t height) {
  return uint64_t(width) * height <= kMaxClipboardPixels;
}

ClipboardPictureStatus ClipboardStatusOf(const LoadedPicture* picture) {
  if (!Usable(picture)) return ClipboardPictureStatus::NotDecoded;
  if (!FitsTheClipboard(uint32_t(picture->width), uint32_t(picture->height)))
    return ClipboardPictureStatus::TooLarge;
  const std::atomic<bool> never{false};
  return FrameRows(*picture, never).Usable() ? ClipboardPictureStatus::Ready
                                             : ClipboardPictureStatus::NotDecoded;
}

std::vector<Widget::Input::EncodedImage> ClipboardEncodings(const LoadedPicture& picture,
                                                            const std::atomic<bool>& stop) {
  FrameRows rows(picture, stop);
  if (!rows.Usable()) return {};
  const uint32_t width = uint32_t(picture.width), height = uint32_t(picture.height);
  const bool hasAlpha = rows.HasAlpha();
  const Imaging::StraightRows straight = [&rows](uint32_t y) { return rows.Straight(y); };
  std::vector<uint8_t> png = Imaging::EncodePngRows(width, height, hasAlpha, straight);
  if (png.empty()) return {};
  std::vector<uint8_t> bmp = Imaging::EncodeBmpRows(width, height, hasAlpha, straight);
  if (bmp.empty()) return {};
  std::vector<Widget::Input::EncodedImage> encodings;
  encodings.push_back({"image/png", std::move(png)});
  encodings.push_back({"image/bmp", std::move(bmp)});
  return encodings;
}

std::vector<Widget::Input::EncodedImage> EncodeOffTheLoop(Widget::NativeHandle owner,
                                                          std::shared_ptr<const LoadedPicture> picture) {
  if (encoding || !picture) return {};
  // The worker fills encodings and then posts that it is done; the post orders the two, and a post that
  // arrives after a quit finds the state still there.
  struct State {
    std::atomic<bool> stop{false};
    bool done = false;
    std::vector<Widget::Input::EncodedImage> encodings;
  };
  auto state = std::make_shared<State>();
  Widget::Application& app = Widget::Application::Instance();
  std::thread worker;
  try {
    worker = std::thread([state, picture, &app] {
      state->encodings = ClipboardEncodings(*picture, state->stop);
      app.Post([state] { state->done = true; });
    });
  } catch (const std::system_error&) {
    return {};
  }
  encoding = true;
  if (Widget::Window* window = Widget::Window::FromHandle(owner)) window->SetInputEnabled(false);
  const bool finished = app.RunUntil([&state] { return state->done; });
  state->stop = true;
  worker.join();
  // The window may have been closed meanwhile.
  if (Widget::Window* window = Widget::Window::FromHandle(owner)) window->SetInputEnabled(true);
  encoding = false;
  if (!finished) return {};
  return std::move(state->encodings);
}

}  // namespace Quarlo::View
