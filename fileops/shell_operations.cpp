/*
 * Routes the viewer's desktop actions to a desktop shell, or in test mode writes a trace line
 * instead and reports success. The process has one ShellOperations, returned by
 * ProcessShellOperations. That function creates the desktop shell with an app-chooser callback on
 * first use and turns test mode on when the settings key is set. In test mode deletion still
 * happens, but it is always permanent.
 */
#include "fileops/shell_operations.h"

#include <unistd.h>

#include <cerrno>

#include "core/env_switches.h"
#include "core/trace.h"
#include "fileops/clipboard_picture.h"
#include "platform/shell/desktop_shell.h"
#include "widget/app_chooser.h"
#include "widget/input/clipboard.h"

namespace Quarlo::View {

namespace {

DeleteOutcome DeleteForGood(const std::string& path) {
  // unlink removes the path itself, so a symbolic link goes but the file it points at stays; any
  // failure, whatever its errno, becomes Failed.
  return unlink(path.c_str()) == 0 ? DeleteOutcome::Deleted : DeleteOutcome::Failed;
}

DeleteOutcome OutcomeOf(Platform::TrashStatus status) {
  switch (status) {
    case Platform::TrashStatus::Trashed:
      return DeleteOutcome::Trashed;
    case Platform::TrashStatus::NoTrash:
      return DeleteOutcome::NoTrash;
    // Every trash status other than these two becomes Failed.
    default:
      return DeleteOutcome::Failed;
  }
}

}  // namespace

ShellOperations::ShellOperations(Platform::IDesktopShell& desktop, bool testMode)
    : desktop_(desktop), testMode_(testMode) {}

DeleteOutcome ShellOperations::DeleteFileOrRecycle(const std::string& path, DeleteMode mode) {
  const bool permanent = mode == DeleteMode::Permanently;
  if (testMode_) {
    Trace("delete " + path + (permanent ? " permanent" : " recycle"));
    // The viewer tells what the user asked for, as it would after a real move to the Trash.
    const DeleteOutcome outcome = DeleteForGood(path);
    // For example a recycle request whose unlink succeeds reports Trashed, while a failed unlink
    // stays Failed in either mode.
    return outcome == DeleteOutcome::Deleted && !permanent ? DeleteOutcome::Trashed : outcome;
  }
  if (permanent) return DeleteForGood(path);
  return OutcomeOf(desktop_.MoveToTrash(path).status);
}

bool ShellOperations::CopyPictureToClipboard(Widget::NativeHandle owner,
                                             const std::shared_ptr<const LoadedPicture>& picture) {
  if (testMode_) {
    // picture is dereferenced here, so it must not be null even in test mode.
    Trace("clipboard picture " + std::to_string(picture->width) + "x" + std::to_string(picture->height));
    return true;
  }
  std::vector<Widget::Input::EncodedImage> encodings = EncodeOffTheLoop(owner, picture);
  // When no encoding was produced, the clipboard is not called and the result is false.
  if (encodings.empty()) return false;
  return Widget::Input::Clipboard().PutEncodedImage(owner, std::move(encodings));
}

bool ShellOperations::CopyTextToClipboard(Widget::NativeHandle owner, const std::string& text) {
  if (testMode_) {
    Trace("clipboard text " + text);
    return true;
  }
  return Widget::Input::Clipboard().PutText(owner, text);
}

void ShellOperations::ShowInFileManager(const std::string& path) {
  if (testMode_) return Trace("explorer " + path);
  desktop_.ShowItem(path);
}

void ShellOperations::OpenWithDialog(Widget::NativeHandle owner, const std::string& path) {
  if (testMode_) return Trace("open with " + path);
  desktop_.OpenWith(owner, path);
}

void ShellOperations::ShowProperties(const std::string& path) {
  if (testMode_) return Trace("properties " + path);
  desktop_.ShowItemProperties(path);
}

bool ShellOperations::SetDesktopWallpaper(const std::string& path) {
  if (testMode_) {
    Trace("wallpaper " + path);
    return true;
  }
  return desktop_.SetWallpaper(path);
}

ShellOperations& ProcessShellOperations() {
  // Both are function-local statics made on the first call. desktop is declared first, so it
  // outlives operations, which holds a reference to it.
  static const std::unique_ptr<Platform::IDesktopShell> desktop = Platform::CreateDesktopShell(
      [](void* owner, const std::string& path) { return Widget::RunAppChooser(owner, path); });
  static ShellOperations operations(*desktop, !Env().settingsKey.empty());
  return operations;
}

}  // namespace Quarlo::View
