#pragma once
// What the file operations ask of the desktop: the Trash, the file manager's item and properties
// windows, the application chooser and the desktop background. One interface, so that tests put a
// double in its place and another desktop could get its own backend.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quarlo::Platform {

enum class TrashStatus : int32_t {
  Trashed = 0,  // the file is in the Trash and no longer in its folder
  NoTrash = 1,  // the file's mount has no Trash (tmpfs, some removable disks); nothing was done
  Failed = 2,   // permission, busy, vanished, or the file is still in its folder
};

struct TrashResult {
  TrashStatus status = TrashStatus::Failed;
  int error = 0;  // GIO's error code for Failed, when the desktop gave one
};

class IDesktopShell {
 public:
  virtual ~IDesktopShell() = default;
  // Delete moves the picture to the Trash with this; the file must be gone for the result to say so.
  virtual TrashResult MoveToTrash(const std::string& path) = 0;
  // Show in folder: the file manager shows the folder with the file selected (or the folder alone
  // where it cannot select). Does not wait for the file manager.
  virtual void ShowItem(const std::string& path) = 0;
  // Properties: the file manager's properties window for the file; else ShowItem.
  virtual void ShowItemProperties(const std::string& path) = 0;
  // Open with: the desktop's application chooser for the file's type over owner (a native window
  // handle, may be null); the chosen program is started with the file.
  virtual void OpenWith(void* owner, const std::string& path) = 0;
  // Set as desktop background; false when no way of this desktop took the picture.
  virtual bool SetWallpaper(const std::string& path) = 0;
};

// The chooser the toolkit shows when no desktop portal is there to ask: runs modally over owner and
// starts the chosen program with the file; false when nothing was started.
using AppChooser = std::function<bool(void* owner, const std::string& path)>;

// The desktop's own shell through GIO and D-Bus (freedesktop Trash, FileManager1, the desktop portal,
// the desktop's background settings). chooser serves Open with outside a sandbox.
std::unique_ptr<IDesktopShell> CreateDesktopShell(AppChooser chooser);

// The folder the program keeps its own files in ($XDG_DATA_HOME/quarloview), created when missing;
// empty when the user's data folder is unknown.
std::string AppDataFolder();

}  // namespace Quarlo::Platform
