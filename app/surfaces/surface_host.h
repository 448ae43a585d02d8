#pragma once
// What a surface may ask of the window that holds it: the open list and the position in it, the picture
// cache and the settings, and the few things only the window does (paging past an end, the message that
// replaces the pictures, notices, full screen, the context menu, focus and layout of the window). The
// controller implements it; a surface never sees the controller itself, so tests drive a surface on a fake
// host.
//
// A surface reports what changed with Changed; the window brings its title, chrome and panels in line once,
// when the outermost event it is handling ends. A surface handling an input event of its own widget opens
// that event with a HostEvent, so that everything the event changes is brought in line once.

#include <cstddef>
#include <string>

#include "widget/geometry.h"

namespace Quarlo::View {
class PictureCache;
struct PictureList;
struct Settings;
}  // namespace Quarlo::View

namespace App {

class OpenBook;

// How far the window's refresh at the end of an event must go.
enum class Change {
  Zoom,   // only the zoom text (a pan, a zoom, a scroll that kept the position)
  State,  // the position, what is shown, or what the chrome and panels say about it
};

class SurfaceHost {
 public:
  virtual ~SurfaceHost() = default;

  // --- What the surfaces show (read at any time) ---

  // The open list; no items when nothing is open.
  virtual const Quarlo::View::PictureList& List() const = 0;
  // The current index of the open list (0 when nothing is open).
  virtual size_t Current() const = 0;
  // The cache of decoded pictures; null while the window is being taken down.
  virtual Quarlo::View::PictureCache* Cache() const = 0;
  // The settings record: read for the layout's options; the fit and zoom commands write the fit mode.
  virtual Quarlo::View::Settings& SettingsRecord() const = 0;
  // What the open list's book asks (its reading direction, its pages that stand alone): read by the pages
  // each time they pair, order or turn pages.
  virtual const OpenBook& Book() const = 0;

  // --- What the surfaces ask of the window ---

  // Called by a layout when its position moved: the start of a spread it landed on, the picture the
  // strip has in focus. No refresh of its own: the caller reports Changed.
  virtual void SetCurrent(size_t index) = 0;
  // Called when the pictures' input asks for another index (the ends of the list, a chosen tile): the
  // window's own GoTo, which also hides the end card and restarts the slide show's interval.
  virtual void GoTo(size_t index, bool startAtEnd) = 0;
  // Called by a layout when paging ran past the last picture (atEnd) or before the first.
  virtual void EndReached(bool atEnd) = 0;
  // Called by the pages when none of a spread's pictures can be shown: the message replaces them until a
  // picture is shown again (ClearMessage).
  virtual void ShowMessage(const std::string& headline, const std::string& detail) = 0;
  virtual void ClearMessage() = 0;
  // A brief notice over the pictures (the zoom and fit commands).
  virtual void Notice(const std::string& text) = 0;
  // The double-click that switches full screen.
  virtual void ToggleFullScreen() = 0;
  // The right-button click over the pictures: the context menu at a point of the screen (device pixels).
  virtual void ShowContextMenu(Quarlo::Widget::Point screenAt) = 0;
  // Called by the image list when a tile was chosen: the list gives way to the pictures at index.
  virtual void ChooseFromList(size_t index) = 0;
  // The welcome panel's buttons: the Open and folder dialogs, and a recent source.
  virtual void ChooseFile() = 0;
  virtual void ChooseFolder() = 0;
  virtual void OpenRecent(const std::string& path) = 0;
  // Lays the window out now, so that a surface just shown knows its size (the image list revealing a tile).
  virtual void UpdateLayout() = 0;
  // Takes the keyboard focus back to the window, so that its keys run commands again.
  virtual void ReleaseFocus() = 0;

  // --- Refresh ---

  // What a surface shows changed; the window brings everything that shows it in line at the end of the
  // event (at once when no event is open).
  virtual void Changed(Change change) = 0;
  // Called by HostEvent only.
  virtual void BeginEvent() = 0;
  virtual void EndEvent() = 0;
};

// Opens an event for the lifetime of the object: the window refreshes once when the outermost one ends.
class HostEvent {
 public:
  explicit HostEvent(SurfaceHost& host) : host_(host) { host_.BeginEvent(); }
  ~HostEvent() { host_.EndEvent(); }
  HostEvent(const HostEvent&) = delete;
  HostEvent& operator=(const HostEvent&) = delete;

 private:
  SurfaceHost& host_;
};

// The "show" trace line of the current position ("show 2/5 b.jpg", " failed" when it could not be shown).
void TraceShown(const SurfaceHost& host, bool failed);

}  // namespace App
