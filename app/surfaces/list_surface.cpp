#include "app/surfaces/list_surface.h"

#include "app/surfaces/surface_host.h"
#include "app/viewer_state.h"
#include "core/pictures/picture_cache.h"
#include "core/sources/picture_list.h"
#include "views/list_source.h"
#include "widget/list/tile_view.h"

namespace App {

using Quarlo::Widget::FocusReason;
using Quarlo::Widget::List::ScrollAlignment;

ListSurface::ListSurface(SurfaceHost& host)
    : host_(host), source_(std::make_unique<ListSource>(host.List(), [&host] { return host.Cache(); })) {}

ListSurface::~ListSurface() = default;

std::unique_ptr<Quarlo::Widget::Widget> ListSurface::Build() {
  auto view = std::make_unique<Quarlo::Widget::List::TileView>();
  view->SetDataSource(source_.get());
  view->SetTileSize({kListTileSide, kListTileSide});
  view->SetTextLines(1);
  view->onItemInvoked = [this](int64_t index) {
    if (index < 0) return;
    const HostEvent scope(host_);
    host_.ChooseFromList(static_cast<size_t>(index));
  };
  view_ = view.get();
  return view;
}

void ListSurface::Enter() {
  // The tile can be revealed only once the list has its size.
  host_.UpdateLayout();
  const auto current = static_cast<int64_t>(host_.Current());
  view_->Reload();
  view_->SelectAndReveal(current);
  view_->ScrollIndexIntoView(current, ScrollAlignment::Center, false);
  view_->Focus(FocusReason::Programmatic);
}

// Keys reach the window's own handling again once no widget of the list holds the focus.
void ListSurface::Leave() { host_.ReleaseFocus(); }

// Indexes stand for other pictures now: every thumbnail bitmap goes and the tiles are read again.
void ListSurface::ListOpened(bool /*keepPlace*/) { ListChanged(); }

void ListSurface::ListChanged() {
  source_->ForgetBitmaps();
  view_->Reload();
}

void ListSurface::ThumbnailsDecoded(const std::vector<size_t>& indexes) {
  for (size_t index : indexes) {
    source_->ForgetBitmap(static_cast<int64_t>(index));
    view_->InvalidateItems(static_cast<int64_t>(index), 1);
  }
}

bool ListSurface::ThumbnailsReady() const {
  const Quarlo::View::PictureCache* cache = host_.Cache();
  if (!cache) return false;
  const Quarlo::Widget::List::IndexRange tiles = view_->VisibleItems();
  for (int64_t i = tiles.begin; i < tiles.end; ++i) {
    if (!cache->GetThumbnail(static_cast<size_t>(i))) return false;
  }
  return true;
}

void ListSurface::FillState(ViewerState& state) const { state.listBitmaps = source_->BitmapCount(); }

}  // namespace App
