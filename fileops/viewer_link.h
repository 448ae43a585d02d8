#pragma once
// What the file operations and the converter need of the viewer window, declared here so that the
// window's controller implements it and this layer never reaches up into the application.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "widget/links.h"

namespace Quarlo::View {

struct LoadedPicture;
struct PictureList;
struct SaveStatus;
struct Settings;

class ViewerLink {
 public:
  virtual ~ViewerLink() = default;

  // The open list (null or empty when nothing is open) and the index of the picture on screen; read
  // when a command starts.
  virtual const PictureList* OpenList() const = 0;
  virtual size_t CurrentIndex() const = 0;
  // Commands that open dialogs over the pictures stop a running slide show first.
  virtual bool SlideShowRunning() const = 0;
  virtual void StopSlideShow() = 0;
  // The window dialogs are owned by.
  virtual Widget::NativeHandle OwnerWindow() const = 0;
  // The one settings record; dialogs edit it, then ask for it to be saved and hear the store's status.
  virtual Settings& SettingsRecord() = 0;
  [[nodiscard]] virtual SaveStatus SaveSettings() = 0;
  // Lists the open folder again so that new files appear; the picture on screen stays current.
  virtual void ReloadFolder() = 0;
  // The current picture as the picture cache holds it (the first of a two-page spread); null while it
  // is not decoded. Copy picture reads its pixels.
  virtual std::shared_ptr<const LoadedPicture> CurrentPicture() const = 0;
  // After a delete or a move: the item at index has left the list; the cache, the image list and the
  // webtoon strip follow, and the picture now at min(index, new size - 1) is shown, or, when the list
  // became empty, the window closes the source and returns to its empty state.
  virtual void RemoveItem(size_t index) = 0;
  // After a rename: the item at index has the new path and name; the cache drops the picture kept under
  // the old name, the image list is reset and the same index is shown again.
  virtual void RenameItem(size_t index, const std::string& newPath) = 0;
  // A brief outcome shown as a notice.
  virtual void Notice(const std::string& text) = 0;
};

// The file operations on the current picture, by command name: Rename, Delete, DeletePermanently,
// CopyImage, CopyPath, ShowInFolder, OpenWith, SetWallpaper, Properties, AlbumCopy1 to AlbumCopy4. The
// controller calls it for every command it runs; false for a name that is none of these (nothing done).
bool RunFileCommand(ViewerLink& viewer, std::string_view commandName);

// The Convert images command: stops the slide show, shows the options dialog, runs the conversion,
// saves the settings and reloads a folder when a picture was converted.
void RunConvertCommand(ViewerLink& viewer);

}  // namespace Quarlo::View
