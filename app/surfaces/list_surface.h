#pragma once
// The image list: the open list's thumbnails as tiles in place of the pictures. Shown, it selects and
// centres the current picture's tile and takes the keys; a tile chosen gives the pictures back at that
// picture. Thumbnails come from the cache's thumbnail lane as they are decoded.

#include <cstddef>
#include <memory>
#include <vector>

#include "app/surfaces/surface.h"

namespace Quarlo::Widget::List {
class TileView;
}

namespace App {

class ListSource;
class SurfaceHost;

// The image list's thumbnail box (DIPs per side).
inline constexpr float kListTileSide = 160;

class ListSurface final : public Surface {
 public:
  explicit ListSurface(SurfaceHost& host);
  ~ListSurface() override;

  SurfaceKind Kind() const override { return SurfaceKind::ImageList; }
  std::unique_ptr<Quarlo::Widget::Widget> Build() override;
  void Enter() override;
  void Leave() override;

  void ListOpened(bool keepPlace) override;
  void ListChanged() override;
  void ThumbnailsDecoded(const std::vector<size_t>& indexes) override;

  void FillState(ViewerState& state) const override;

  // Every tile in view has its thumbnail decoded (or known to fail).
  bool ThumbnailsReady() const;

 private:
  SurfaceHost& host_;
  // Made before the widget that reads it and kept while any frame may still paint with it.
  std::unique_ptr<ListSource> source_;
  Quarlo::Widget::List::TileView* view_ = nullptr;
};

}  // namespace App
