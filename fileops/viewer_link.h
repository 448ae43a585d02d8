#pragma once
// What the file operations and the converter need of the viewer window, declared here so that the
// window's controller implements it and this layer never reaches up into the application.

#include <cstddef>
#include <string>

#include "widget/links.h"

namespace Quarlo::View {

struct PictureList;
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
  // The one settings record; dialogs edit it, then ask for it to be saved.
  virtual Settings& SettingsRecord() = 0;
  virtual void SaveSettings() = 0;
  // Lists the open folder again so that new files appear; the picture on screen stays current.
  virtual void ReloadFolder() = 0;
  // After a file operation: the item at index is gone (deleted or moved), or now has another path; the
  // cache and the image list follow.
  virtual void RemoveItem(size_t index) = 0;
  virtual void RenameItem(size_t index, const std::string& newPath) = 0;
  // A brief outcome shown as a notice.
  virtual void Notice(const std::string& text) = 0;
};

// The Convert images command: stops the slide show, shows the options dialog, runs the conversion,
// saves the settings and reloads a folder when a picture was converted.
void RunConvertCommand(ViewerLink& viewer);

}  // namespace Quarlo::View
