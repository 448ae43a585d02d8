#pragma once
// The file operations on the current picture as commands, and the parts they share. RunFileCommand in
// viewer_link.h is the entry the viewer calls; tests run the commands on their own shell operations.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/sources/picture_list.h"

namespace Quarlo::View {

class ShellOperations;
class ViewerLink;

enum class FileCommand : int32_t {
  Rename = 0,
  Delete = 1,
  DeletePermanently = 2,
  CopyImage = 3,
  CopyPath = 4,
  ShowInFolder = 5,
  OpenWith = 6,
  SetWallpaper = 7,
  Properties = 8,
  AlbumCopy1 = 9,
  AlbumCopy2 = 10,
  AlbumCopy3 = 11,
  AlbumCopy4 = 12,
};

// The command of a command name ("Rename", "AlbumCopy3", ...), compared exactly; nothing for others.
std::optional<FileCommand> FileCommandNamed(std::string_view name);

// Runs one command on the viewer's current picture with these shell operations.
void RunFileCommand(ViewerLink& viewer, FileCommand command, ShellOperations& shell);

// The picture the commands act on, the list item at the current index, copied when the command starts:
// a dialog runs a loop in which a drop or a second start may replace the list, so nothing of the list
// is held across one.
struct CurrentItem {
  PictureItem item;
  std::string location;                   // the list's folder or archive
  std::shared_ptr<ArchiveReader> reader;  // the archive's, for its entries' bytes
  bool inArchive = false;                 // an archive entry: no file of its own
};

// The current item; nothing without an open list or with an index outside it.
std::optional<CurrentItem> CurrentOf(const ViewerLink& viewer);

// Where the file at path is in the viewer's list now: after a dialog a picture is found again by its
// path, never by the index it had before. Nothing when the list holds it no more.
std::optional<size_t> IndexOfFile(const ViewerLink& viewer, const std::string& path);

// The commands with more than a few steps, each in its own file.
void DeleteCurrent(ViewerLink& viewer, ShellOperations& shell, const CurrentItem& current, bool permanently);
void RenameCurrent(ViewerLink& viewer, const CurrentItem& current);
void SendCurrentToAlbum(ViewerLink& viewer, const CurrentItem& current, int slot);

// Renames the picture file at path to the typed name, already trimmed, and brings the viewer's list in
// line. The text the rename dialog shows for a failure; empty on success.
std::string ApplyRename(ViewerLink& viewer, const std::string& path, const std::string& name);

// Puts a picture into an album folder under its own name cleaned as for renaming, numbered "name (2)",
// "name (3)", ... when taken; nothing there is ever replaced. With a source path the file is copied, or
// moved with move; without one, bytes (an archive entry's content) are written. The new file's path, or
// empty when the folder is missing or the copy, move or write failed (the source then stays as it was).
std::string SendToAlbum(const std::string& sourcePath, std::span<const uint8_t> bytes, std::string_view name,
                        const std::string& folder, bool move);

}  // namespace Quarlo::View
