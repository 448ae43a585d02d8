#pragma once
// The picture area: the five surfaces, one over another, and which of them is shown. The layout (the pages
// or the strip, as the page mode says) shows the open list; the message replaces it when its pictures
// cannot be shown or nothing opened; the image list covers it on request; the welcome panel shows while
// nothing is open. The choice is made here, in one place, and a change of it leaves one surface and enters
// the other. The window talks to "the shown surface" and "the layout" through this class, never to a
// surface by name.
//
// Adding a layout is one surface file plus its line in the constructor's table of layouts.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/surfaces/surface.h"
#include "core/settings/setting_choices.h"

namespace Quarlo::Widget {
class Grid;
class Widget;
}  // namespace Quarlo::Widget

namespace App {

class KeyMap;
class ListSurface;
class MessageSurface;
class SurfaceHost;
class WelcomeSurface;

class PictureArea {
 public:
  // The layout starts as the settings' page mode names it.
  PictureArea(SurfaceHost& host, const KeyMap& keys, Quarlo::View::PageMode mode);
  ~PictureArea();
  PictureArea(const PictureArea&) = delete;
  PictureArea& operator=(const PictureArea&) = delete;

  // Called by the window when it builds its frame: every surface's widget in one cell, the shown one visible.
  std::unique_ptr<Quarlo::Widget::Widget> Build();

  // --- Which surface is shown ---

  // Called after the open list was replaced or closed: every surface follows, and the choice is made again.
  void ListOpened(bool keepPlace);
  // Called after the open list changed under the window (removed, renamed, re-sorted items).
  void ListChanged();
  // The image list covers the layout (on) or gives way to it.
  void CoverWithList(bool on);
  bool ListShown() const;
  // The message replaces the layout until ClearMessage.
  void ShowMessage(const std::string& headline, const std::string& detail);
  void ClearMessage();
  // The page mode changed: the layout it names takes over at the index the old layout leaves on.
  void SetLayout(Quarlo::View::PageMode mode);

  // --- What the window asks of the surfaces ---

  // The layout shows index (clamped by the window) / pages; see Surface.
  void GoTo(size_t index, bool startAtEnd) { layout_->GoTo(index, startAtEnd); }
  void Page(int delta, bool startAtEnd) { layout_->Page(delta, startAtEnd); }
  void ShowAgain() { layout_->ShowAgain(); }
  void Repaginate() { layout_->Repaginate(); }
  void ScrollBy(double dy) { layout_->ScrollBy(dy); }
  // The shown surface runs the command, or else the layout beneath it; false when neither does.
  bool Run(CommandId id);
  // Decoded pictures go to the layout, thumbnails to every surface.
  void PicturesDecoded(const std::vector<size_t>& pictures) { layout_->PicturesDecoded(pictures); }
  void ThumbnailsDecoded(const std::vector<size_t>& indexes);
  void ApplySettings();

  // --- Facts ---

  // The layout's facts (zoom, turns, spread), with what the shown surface says of the bars and arrows.
  SurfaceFacts Facts() const;
  void Describe(const std::string& name, const std::string& place) { layout_->Describe(name, place); }
  void FillState(ViewerState& state) const;
  bool Waiting() const { return layout_->Facts().waiting; }
  bool ListThumbnailsReady() const;

 private:
  // Keeps a surface; its widget is stacked over those of the surfaces kept before it.
  template <typename S>
  S& Own(std::unique_ptr<S> surface);
  Surface& LayoutFor(Quarlo::View::PageMode mode) const;
  // What the state asks to be shown now.
  Surface& Chosen();
  // Shows the chosen surface if it is not shown yet: the one shown leaves, the chosen one enters.
  void Update();

  SurfaceHost& host_;
  // Every surface, in the order their widgets are stacked, with its widget in the frame now.
  std::vector<std::unique_ptr<Surface>> surfaces_;
  std::vector<Quarlo::Widget::Widget*> widgets_;
  // The layout that shows the list in each page mode; one surface may serve several modes.
  std::vector<std::pair<Quarlo::View::PageMode, Surface*>> layouts_;
  ListSurface* list_ = nullptr;
  WelcomeSurface* welcome_ = nullptr;
  MessageSurface* message_ = nullptr;
  Surface* layout_ = nullptr;
  Surface* shown_ = nullptr;
  bool listCovers_ = false;
};

}  // namespace App
