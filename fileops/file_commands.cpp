// The file commands that take a step or two, and the dispatch of all of them.

#include "fileops/file_commands.h"

#include <array>

#include "core/paths.h"
#include "core/sources/file_kinds.h"
#include "core/sources/picture_list.h"
#include "core/text/strings.h"
#include "fileops/clipboard_picture.h"
#include "fileops/file_writing.h"
#include "fileops/shell_operations.h"
#include "fileops/viewer_link.h"
#include "platform/shell/desktop_shell.h"
#include "widget/kit/message_dialogs.h"

namespace Quarlo::View {

namespace {

namespace Kit = Quarlo::Widget::Kit;

// CommandName pairs a command's text name with its enum value. kCommandNames holds each of the 13
// values once, and FileCommandNamed scans it in order.
struct CommandName {
  std::string_view name;
  FileCommand command;
};

constexpr std::array<CommandName, 13> kCommandNames{{
    {"Rename", FileCommand::Rename},
    {"Delete", FileCommand::Delete},
    {"DeletePermanently", FileCommand::DeletePermanently},
    {"CopyImage", FileCommand::CopyImage},
    {"CopyPath", FileCommand::CopyPath},
    {"ShowInFolder", FileCommand::ShowInFolder},
    {"OpenWith", FileCommand::OpenWith},
    {"SetWallpaper", FileCommand::SetWallpaper},
    {"Properties", FileCommand::Properties},
    {"AlbumCopy1", FileCommand::AlbumCopy1},
    {"AlbumCopy2", FileCommand::AlbumCopy2},
    {"AlbumCopy3", FileCommand::AlbumCopy3},
    {"AlbumCopy4", FileCommand::AlbumCopy4},
}};

// Shows a message box owned by the viewer's window and titled with the program name. The commands
// use it for failures and viewer.Notice for successes.
void ShowFailure(ViewerLink& viewer, TextId message) {
  Kit::ShowMessage(viewer.OwnerWindow(), Text(TextId::ProgramName), Text(message));
}

// The file that stands for the current picture in the file manager: its own, or its archive's.
const std::string& FileOf(const CurrentItem& current) {
  // For an archive entry, ShowInFolder and Properties therefore act on the archive file itself.
  return current.inArchive ? current.location : current.item.path;
}

// Checks the picture's clipboard status before handing it to the shell. TooLarge has its own
// message; every other status that is not Ready, and a failed shell copy, share CannotCopy.
void CopyImage(ViewerLink& viewer, ShellOperations& shell) {
  const std::shared_ptr<const LoadedPicture> picture = viewer.CurrentPicture();
  const ClipboardPictureStatus status = ClipboardStatusOf(picture.get());
  if (status == ClipboardPictureStatus::TooLarge) return ShowFailure(viewer, TextId::TooLargeToCopy);
  if (status != ClipboardPictureStatus::Ready || !shell.CopyPictureToClipboard(viewer.OwnerWindow(), picture))
    return ShowFailure(viewer, TextId::CannotCopy);
  viewer.Notice(Text(TextId::Copied));
}

void CopyPath(ViewerLink& viewer, ShellOperations& shell, const CurrentItem& current) {
  // For an archive entry, the copied text is the entry's name joined by JoinPath to the archive's
  // path, not the path of a file of its own.
  const std::string text =
      current.inArchive ? JoinPath(current.location, current.item.name) : current.item.path;
  if (!shell.CopyTextToClipboard(viewer.OwnerWindow(), text)) return ShowFailure(viewer, TextId::CannotCopy);
  viewer.Notice(Text(TextId::Copied));
}

// An archive entry becomes the background through a copy in the program's own folder, replaced each
// time; empty when that copy could not be written.
std::string WallpaperFile(const CurrentItem& current) {
  if (!current.inArchive) return current.item.path;
  // The extension of the entry's name is kept in the copy's name, e.g. entry "p.png" is written as
  // "Wallpaper.png". Writing with replace set overwrites the previous copy. No bytes or no
  // app-data folder gives empty, which SetWallpaper reports as WallpaperFailed.
  const std::vector<uint8_t> bytes = ReadItemBytes(current.item, current.reader.get());
  const std::string folder = Platform::AppDataFolder();
  if (bytes.empty() || folder.empty()) return {};
  const std::string path = JoinPath(folder, "Wallpaper." + ExtensionOf(current.item.name));
  return WriteReplacing(path, bytes, true).Ok() ? path : std::string();
}

void SetWallpaper(ViewerLink& viewer, ShellOperations& shell, const CurrentItem& current) {
  const std::string path = WallpaperFile(current);
  if (path.empty() || !shell.SetDesktopWallpaper(path)) return ShowFailure(viewer, TextId::WallpaperFailed);
  viewer.Notice(Text(TextId::WallpaperSet));
}

void OpenWith(ViewerLink& viewer, ShellOperations& shell, const CurrentItem& current) {
  // The open-with dialog takes a file path, so for an archive entry only a notice is shown.
  if (current.inArchive) return viewer.Notice(Text(TextId::NotInArchive));
  shell.OpenWithDialog(viewer.OwnerWindow(), current.item.path);
}

}  // namespace

// The comparison is exact, so "rename" finds nothing.
std::optional<FileCommand> FileCommandNamed(std::string_view name) {
  for (const CommandName& entry : kCommandNames)
    if (entry.name == name) return entry.command;
  return std::nullopt;
}

// Copies the item and the location. The reader's shared_ptr is copied too, which keeps the archive
// reader alive even if the list is replaced while a dialog runs.
std::optional<CurrentItem> CurrentOf(const ViewerLink& viewer) {
  const PictureList* list = viewer.OpenList();
  const size_t index = viewer.CurrentIndex();
  if (!list || index >= list->items.size()) return std::nullopt;
  return CurrentItem{list->items[index], list->location, list->reader, list->kind == SourceKind::Archive};
}

std::optional<size_t> IndexOfFile(const ViewerLink& viewer, const std::string& path) {
  const PictureList* list = viewer.OpenList();
  // Only folder lists are searched; an archive list gives nothing, because its entries are not
  // files at paths.
  if (!list || list->kind != SourceKind::Folder) return std::nullopt;
  return IndexOf(*list, path);
}

void RunFileCommand(ViewerLink& viewer, FileCommand command, ShellOperations& shell) {
  const std::optional<CurrentItem> current = CurrentOf(viewer);
  // Without a current item (no list, or an index outside it), every command silently does nothing.
  if (!current) return;
  switch (command) {
    case FileCommand::Rename:
      return RenameCurrent(viewer, *current);
    case FileCommand::Delete:
    case FileCommand::DeletePermanently:
      return DeleteCurrent(viewer, shell, *current, command == FileCommand::DeletePermanently);
    case FileCommand::CopyImage:
      return CopyImage(viewer, shell);
    case FileCommand::CopyPath:
      return CopyPath(viewer, shell, *current);
    case FileCommand::ShowInFolder:
      return shell.ShowInFileManager(FileOf(*current));
    case FileCommand::OpenWith:
      return OpenWith(viewer, shell, *current);
    case FileCommand::SetWallpaper:
      return SetWallpaper(viewer, shell, *current);
    case FileCommand::Properties:
      return shell.ShowProperties(FileOf(*current));
    case FileCommand::AlbumCopy1:
    case FileCommand::AlbumCopy2:
    case FileCommand::AlbumCopy3:
    case FileCommand::AlbumCopy4:
      // The album slot is the offset from AlbumCopy1: AlbumCopy3 (11) minus AlbumCopy1 (9) gives
      // slot 2. This relies on the four values being consecutive.
      return SendCurrentToAlbum(viewer, *current, int(command) - int(FileCommand::AlbumCopy1));
  }
}

// An unknown name returns false without touching the viewer. A known name runs with
// ProcessShellOperations and returns true, whatever the command itself then did.
bool RunFileCommand(ViewerLink& viewer, std::string_view commandName) {
  const std::optional<FileCommand> command = FileCommandNamed(commandName);
  if (!command) return false;
  RunFileCommand(viewer, *command, ProcessShellOperations());
  return true;
}

}  // namespace Quarlo::View
