#pragma once
// One occupant of the picture area: the welcome panel, the message, the pages (one or two), the webtoon
// strip or the image list. A surface owns its widget and that widget's input, runs the commands whose
// meaning depends on it, asks the cache for what it shows and reacts when pictures arrive, and reports the
// facts the chrome, the title, screen readers and the state snapshot need. It reaches the window only
// through SurfaceHost (app/surfaces/surface_host.h).
//
// The picture area (app/surfaces/picture_area.h) holds the surfaces and calls them; every method has a
// default that does nothing, so a surface overrides only what it takes part in.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"

namespace Quarlo::Widget {
class Widget;
}

namespace App {

struct ViewerState;

// What covers the picture area, as the state snapshot names it.
enum class SurfaceKind { Welcome, Pictures, Strip, ImageList, Message };

// What a surface tells the chrome, the title and screen readers about what it shows.
struct SurfaceFacts {
  bool showsPictures = false;  // the open list's pictures are on screen: the bars may hide over them
  bool sidePaging = false;     // the side arrows page here
  bool showsContent = false;   // something is shown that a zoom can be told of
  double zoom = 0;             // device pixels per picture pixel of what is shown
  bool zoomManual = false;     // the zoom was set by hand: no fit mode is checked
  bool turnable = false;       // rotations and flips apply
  bool animated = false;       // an animated picture is shown
  size_t shownPictures = 1;    // pictures of the position on screen (two for a spread of two)
  bool waiting = false;        // a picture of the position is still being decoded
};

class Surface {
 public:
  virtual ~Surface() = default;

  // The snapshot's name for the surface; the window reads it for its state snapshot only.
  virtual SurfaceKind Kind() const = 0;
  // Called by the picture area each time the frame is built (at start, after a language or theme change):
  // the surface's widget, owned by the frame from then on and hidden until the surface is shown.
  virtual std::unique_ptr<Quarlo::Widget::Widget> Build() = 0;
  // Called by the picture area right after the surface's widget became the visible one, and right before
  // it is hidden for another surface.
  virtual void Enter() {}
  virtual void Leave() {}

  // --- The open list: called on every surface, shown or not ---

  // A list was opened or the open one closed (no items); keepPlace: the same source read again (Reload).
  virtual void ListOpened(bool /*keepPlace*/) {}
  // The same list changed under the window: items removed or renamed, or put in another order.
  virtual void ListChanged() {}
  // The cache decoded the thumbnails of these indexes.
  virtual void ThumbnailsDecoded(const std::vector<size_t>& /*indexes*/) {}
  // The settings the widgets follow (theme colours, page gap, zoom lock, recent list) may have changed,
  // or the frame was built anew.
  virtual void ApplySettings() {}

  // --- Position: called on the layout, the surface that shows the open list's pictures ---

  // Shows the picture at index (the window clamped it); startAtEnd: it opens at its far end.
  virtual void GoTo(size_t /*index*/, bool /*startAtEnd*/) {}
  // Pages forward (delta > 0) or back by a picture, a spread or a screen; past either end, the host's
  // EndReached.
  virtual void Page(int /*delta*/, bool /*startAtEnd*/) {}
  // Called when another layout takes over: stops showing the position and answers the index the next
  // layout shows, this layout's own answer (the strip's is the picture in focus).
  virtual size_t HandOver() { return 0; }
  // Called when this layout takes over at index, from another layout (fromAnother) or from itself in
  // another page mode.
  virtual void TakeOver(size_t index, bool /*fromAnother*/) { GoTo(index, false); }
  // The frame was built anew: the position is put on the new widget.
  virtual void ShowAgain() {}
  // The pairing or the order of pages may have changed (right to left, cover alone, wide alone).
  virtual void Repaginate() {}
  // The cache decoded these pictures.
  virtual void PicturesDecoded(const std::vector<size_t>& /*indexes*/) {}

  // --- Commands and input ---

  // Runs a command whose meaning depends on the surface (fits, zoom steps, turns, play); false when the
  // command is none of its own.
  virtual bool Run(CommandId /*id*/) { return false; }
  // The Up and Down keys: scrolls by DIPs.
  virtual void ScrollBy(double /*dy*/) {}

  // --- Facts, read by the window when it refreshes ---

  virtual SurfaceFacts Facts() const { return {}; }
  // Screen readers hear the shown pictures named like the file and described by the position and zoom.
  virtual void Describe(const std::string& /*name*/, const std::string& /*place*/) {}
  // Adds what the surface shows to the window's state snapshot.
  virtual void FillState(ViewerState& /*state*/) const {}
};

}  // namespace App
