#pragma once
// The desktop calls of the file operations, each in one place: in test mode (the settings-key override
// set) they write a trace line instead of touching the desktop, so that automated runs leave the
// user's Trash, clipboard, file manager and background alone.

#include <cstdint>
#include <memory>
#include <string>

#include "widget/links.h"

namespace Quarlo::Platform {
class IDesktopShell;
}

namespace Quarlo::View {

struct LoadedPicture;

enum class DeleteOutcome : int32_t {
  Deleted = 0,  // removed for good
  Trashed = 1,  // in the Trash
  NoTrash = 2,  // the file's disk has no Trash; nothing was done
  Failed = 3,   // nothing was deleted (permission, busy, vanished, still there)
};

enum class DeleteMode : int32_t { ToTrash = 0, Permanently = 1 };

class ShellOperations {
 public:
  // desktop serves the calls outside test mode; testMode turns them into trace lines.
  ShellOperations(Platform::IDesktopShell& desktop, bool testMode);

  // Delete and DeletePermanently. In test mode the file is removed for good in both modes (after the
  // trace line "delete PATH recycle" or "... permanent"), so that a test's own files do not fill the Trash.
  DeleteOutcome DeleteFileOrRecycle(const std::string& path, DeleteMode mode);
  // CopyImage: the first frame of a picture ClipboardStatusOf finds Ready, as straight-alpha PNG and BMP
  // in one clipboard offer, encoded off the user-interface thread (EncodeOffTheLoop).
  bool CopyPictureToClipboard(Widget::NativeHandle owner,
                              const std::shared_ptr<const LoadedPicture>& picture);
  // CopyPath: UTF-8 text.
  bool CopyTextToClipboard(Widget::NativeHandle owner, const std::string& text);
  void ShowInFileManager(const std::string& path);
  void OpenWithDialog(Widget::NativeHandle owner, const std::string& path);
  void ShowProperties(const std::string& path);
  bool SetDesktopWallpaper(const std::string& path);

 private:
  Platform::IDesktopShell& desktop_;
  bool testMode_;
};

// The operations of this process: the desktop's shell, in test mode when the settings key is overridden.
ShellOperations& ProcessShellOperations();

}  // namespace Quarlo::View
