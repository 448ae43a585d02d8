/*
 * Owns the five surfaces and decides which one is visible, routing the window's calls to the shown
 * surface or to the layout. The constructor keeps each surface through Own, and that order is both
 * the stacking order of Build's widgets and the index pairing Update relies on. Chosen ranks the
 * state (list cover, message, welcome, layout) and Update leaves the old surface before entering
 * the new one. SetLayout moves the position between layouts through HandOver and TakeOver.
 */
#include "app/surfaces/picture_area.h"

#include "app/surfaces/list_surface.h"
#include "app/surfaces/message_surface.h"
#include "app/surfaces/pages_surface.h"
#include "app/surfaces/strip_surface.h"
#include "app/surfaces/surface_host.h"
#include "app/surfaces/welcome_surface.h"
#include "app/viewer_state.h"
#include "core/sources/picture_list.h"
#include "widget/grid.h"

namespace App {

using Quarlo::View::PageMode;
using namespace Quarlo::Widget;

PictureArea::PictureArea(SurfaceHost& host, const KeyMap& keys, PageMode mode) : host_(host) {
  // Single pages and two pages share this one surface, so switching between them never changes
  // layout_.
  Surface& pages = Own(std::make_unique<PagesSurface>(host));
  // The layouts: a new one is a surface of its own and its line here.
  layouts_ = {
      {PageMode::SinglePage, &pages},
      {PageMode::TwoPages, &pages},
      {PageMode::Webtoon, &Own(std::make_unique<StripSurface>(host))},
  };
  list_ = &Own(std::make_unique<ListSurface>(host));
  welcome_ = &Own(std::make_unique<WelcomeSurface>(host, keys));
  message_ = &Own(std::make_unique<MessageSurface>());
  // Only shown_ is set here, without Enter; the welcome panel is visible from the first Build
  // because Build compares each surface with shown_.
  layout_ = &LayoutFor(mode);
  shown_ = welcome_;
}

PictureArea::~PictureArea() = default;

template <typename S>
S& PictureArea::Own(std::unique_ptr<S> surface) {
  // The reference is taken before the move; moving the unique_ptr leaves the surface at the same
  // address, so the reference stays valid.
  S& kept = *surface;
  surfaces_.push_back(std::move(surface));
  return kept;
}

Surface& PictureArea::LayoutFor(PageMode mode) const {
  for (const auto& [layoutMode, surface] : layouts_) {
    if (layoutMode == mode) return *surface;
  }
  // A stored mode this build does not know shows single pages.
  return *layouts_.front().second;
}

std::unique_ptr<Widget> PictureArea::Build() {
  auto content = std::make_unique<Grid>();
  content->AddRow(TrackDefinition::Star());
  content->AddColumn(TrackDefinition::Star());
  // Rebuilt in surfaces_ order, so widgets_[i] is always the widget of surfaces_[i].
  widgets_.clear();
  // Later children lie over earlier ones; only the shown one is visible.
  for (const std::unique_ptr<Surface>& surface : surfaces_) {
    Widget* widget = content->AddChild(surface->Build());
    widget->SetVisible(surface.get() == shown_);
    widgets_.push_back(widget);
  }
  return content;
}

Surface& PictureArea::Chosen() {
  const bool open = !host_.List().items.empty();
  // The list covers only while something is open; with an empty list a pending cover is ignored
  // and the message or welcome is chosen.
  if (listCovers_ && open) return *list_;
  if (message_->Shown()) return *message_;
  if (!open) return *welcome_;
  return *layout_;
}

void PictureArea::Update() {
  Surface& next = Chosen();
  if (&next == shown_) return;
  Surface* const previous = shown_;
  // The old surface leaves before visibility changes and the new one enters last.
  previous->Leave();
  shown_ = &next;
  for (size_t i = 0; i < widgets_.size(); ++i) widgets_[i]->SetVisible(surfaces_[i].get() == shown_);
  shown_->Enter();
}

void PictureArea::ListOpened(bool keepPlace) {
  // A new list drops the cover and any message before the surfaces follow, so Update chooses again
  // from a plain state.
  listCovers_ = false;
  message_->Clear();
  for (const std::unique_ptr<Surface>& surface : surfaces_) surface->ListOpened(keepPlace);
  Update();
}

void PictureArea::ListChanged() {
  for (const std::unique_ptr<Surface>& surface : surfaces_) surface->ListChanged();
}

void PictureArea::CoverWithList(bool on) {
  listCovers_ = on;
  Update();
}

bool PictureArea::ListShown() const { return shown_ == list_; }

void PictureArea::ShowMessage(const std::string& headline, const std::string& detail) {
  message_->Set(headline, detail);
  Update();
}

void PictureArea::ClearMessage() {
  message_->Clear();
  Update();
}

void PictureArea::SetLayout(PageMode mode) {
  const bool open = !host_.List().items.empty();
  Surface& next = LayoutFor(mode);
  // Same surface, as from single to two pages: it re-lays at the current index without being told
  // it came from another layout.
  if (&next == layout_) {
    if (open) layout_->TakeOver(host_.Current(), false);
    return;
  }
  // The index is taken before layout_ changes, since only the old layout knows its place; with
  // nothing open 0 is used and no TakeOver follows.
  const size_t index = open ? layout_->HandOver() : 0;
  layout_ = &next;
  Update();
  if (open) layout_->TakeOver(index, true);
}

bool PictureArea::Run(CommandId id) { return shown_->Run(id) || layout_->Run(id); }

void PictureArea::ThumbnailsDecoded(const std::vector<size_t>& indexes) {
  for (const std::unique_ptr<Surface>& surface : surfaces_) surface->ThumbnailsDecoded(indexes);
}

void PictureArea::ApplySettings() {
  for (const std::unique_ptr<Surface>& surface : surfaces_) surface->ApplySettings();
}

SurfaceFacts PictureArea::Facts() const {
  SurfaceFacts facts = layout_->Facts();
  const SurfaceFacts shown = shown_->Facts();
  facts.showsPictures = shown.showsPictures;
  // Side paging holds only when both the layout and the shown surface allow it, so a covering list
  // or message turns it off.
  facts.sidePaging = facts.sidePaging && shown.sidePaging;
  return facts;
}

void PictureArea::FillState(ViewerState& state) const {
  for (const std::unique_ptr<Surface>& surface : surfaces_) surface->FillState(state);
  // Set after every surface has filled its part, so these two fields always describe the shown
  // surface and the layout.
  state.surface = shown_->Kind();
  state.waiting = Waiting();
}

bool PictureArea::ListThumbnailsReady() const { return list_->ThumbnailsReady(); }

}  // namespace App
