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

PictureArea::PictureArea(SurfaceHost& host, const KeyMap& keys, PageMode mode)
    : host_(host),
      welcome_(std::make_unique<WelcomeSurface>(host, keys)),
      message_(std::make_unique<MessageSurface>()),
      pages_(std::make_unique<PagesSurface>(host)),
      strip_(std::make_unique<StripSurface>(host)),
      list_(std::make_unique<ListSurface>(host)) {
  layout_ = &LayoutFor(mode);
  shown_ = welcome_.get();
}

PictureArea::~PictureArea() = default;

Surface& PictureArea::LayoutFor(PageMode mode) {
  if (mode == PageMode::Webtoon) return *strip_;
  return *pages_;
}

std::unique_ptr<Widget> PictureArea::Build() {
  auto content = std::make_unique<Grid>();
  content->AddRow(TrackDefinition::Star());
  content->AddColumn(TrackDefinition::Star());
  widgets_.clear();
  // Later children lie over earlier ones; only the shown one is visible.
  for (Surface* surface : std::initializer_list<Surface*>{pages_.get(), strip_.get(), list_.get(),
                                                           welcome_.get(), message_.get()}) {
    Widget* widget = content->AddChild(surface->Build());
    widget->SetVisible(surface == shown_);
    widgets_.emplace_back(surface, widget);
  }
  return content;
}

Surface& PictureArea::Chosen() {
  const bool open = !host_.List().items.empty();
  if (listCovers_ && open) return *list_;
  if (message_->Shown()) return *message_;
  if (!open) return *welcome_;
  return *layout_;
}

void PictureArea::Update() {
  Surface& next = Chosen();
  if (&next == shown_) return;
  Surface* const previous = shown_;
  previous->Leave();
  shown_ = &next;
  for (const auto& [surface, widget] : widgets_) widget->SetVisible(surface == shown_);
  shown_->Enter();
}

void PictureArea::ListOpened(bool keepPlace) {
  listCovers_ = false;
  message_->Clear();
  for (Surface* surface : std::initializer_list<Surface*>{pages_.get(), strip_.get(), list_.get()}) {
    surface->ListOpened(keepPlace);
  }
  Update();
}

void PictureArea::ListChanged() {
  for (Surface* surface : std::initializer_list<Surface*>{pages_.get(), strip_.get(), list_.get()}) {
    surface->ListChanged();
  }
}

void PictureArea::CoverWithList(bool on) {
  listCovers_ = on;
  Update();
}

bool PictureArea::ListShown() const { return shown_ == list_.get(); }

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
  if (&next == layout_) {
    if (open) layout_->TakeOver(host_.Current(), false);
    return;
  }
  const size_t index = open ? layout_->HandOver() : 0;
  layout_ = &next;
  Update();
  if (open) layout_->TakeOver(index, true);
}

bool PictureArea::Run(CommandId id) { return shown_->Run(id) || layout_->Run(id); }

void PictureArea::ThumbnailsDecoded(const std::vector<size_t>& indexes) {
  for (const auto& [surface, widget] : widgets_) surface->ThumbnailsDecoded(indexes);
}

void PictureArea::ApplySettings() {
  for (const auto& [surface, widget] : widgets_) surface->ApplySettings();
}

SurfaceFacts PictureArea::Facts() const {
  SurfaceFacts facts = layout_->Facts();
  const SurfaceFacts shown = shown_->Facts();
  facts.showsPictures = shown.showsPictures;
  facts.sidePaging = facts.sidePaging && shown.sidePaging;
  return facts;
}

void PictureArea::FillState(ViewerState& state) const {
  for (const auto& [surface, widget] : widgets_) surface->FillState(state);
  state.surface = shown_->Kind();
  state.waiting = Waiting();
}

bool PictureArea::ListThumbnailsReady() const { return list_->ThumbnailsReady(); }

}  // namespace App
