// Send to album folder: the question and folder picker on first use, then a copy or a move that never
// replaces a file.

#include <cerrno>

#include "core/paths.h"
#include "core/settings/settings.h"
#include "core/sources/picture_list.h"
#include "core/text/strings.h"
#include "core/trace.h"
#include "fileops/file_commands.h"
#include "fileops/file_writing.h"
#include "fileops/rename_file.h"
#include "fileops/target_names.h"
#include "fileops/viewer_link.h"
#include "widget/kit/message_dialogs.h"
#include "widget/kit/pickers.h"

namespace Quarlo::View {

namespace {

namespace Kit = Quarlo::Widget::Kit;

int WriteEntry(const std::string& dest, std::span<const uint8_t> bytes) {
  const WriteResult result = WriteReplacing(dest, bytes, false);
  if (result.Ok()) return 0;
  if (result.status == WriteStatus::Exists) return EEXIST;
  return result.error != 0 ? result.error : EIO;
}

// The album folder of slot, asked for when it is not chosen or no longer there; empty when the user
// does not choose one.
std::string AlbumFolder(ViewerLink& viewer, int slot) {
  Settings& settings = viewer.SettingsRecord();
  const std::string folder = settings.albums[size_t(slot)];
  if (!folder.empty() && FolderExists(folder)) return folder;
  const std::string number = std::to_string(slot + 1);
  const int answer =
      Kit::AskChoice(viewer.OwnerWindow(), FormatText(TextId::AlbumFolder, {number}),
                     FormatText(TextId::AskChooseAlbumFolder, {number}),
                     {Text(TextId::ChooseFolder), Text(TextId::Cancel)}, 0, Kit::MessageKind::Question);
  if (answer != 0) return {};
  const Kit::PickerResult picked =
      Kit::PickFolder(viewer.OwnerWindow(), FormatText(TextId::ChooseAlbumFolder, {number}), folder);
  if (!picked.ok) return {};
  settings.albums[size_t(slot)] = picked.path;
  // Only the settings dialog speaks of a failed save; the chosen folder serves this run either way.
  static_cast<void>(viewer.SaveSettings());
  return picked.path;
}

}  // namespace

std::string SendToAlbum(const std::string& sourcePath, std::span<const uint8_t> bytes, std::string_view name,
                        const std::string& folder, bool move) {
  if (folder.empty() || !FolderExists(folder)) return {};
  const std::string clean = CleanFileName(FileNameOf(name));
  // An archive entry that could not be read must not become an empty file.
  if (clean.empty() || (sourcePath.empty() && bytes.empty())) return {};
  for (int attempt = 0; attempt < kFreeNameAttempts; ++attempt) {
    const std::string dest = UniqueName(folder, clean);
    if (dest.empty()) return {};
    int error = 0;
    if (sourcePath.empty())
      error = WriteEntry(dest, bytes);
    else
      error = move ? MoveFileNoReplace(sourcePath, dest) : CopyFileExclusive(sourcePath, dest);
    if (error == 0) return dest;
    if (error != EEXIST) return {};
  }
  return {};
}

void SendCurrentToAlbum(ViewerLink& viewer, const CurrentItem& current, int slot) {
  const std::string folder = AlbumFolder(viewer, slot);
  if (folder.empty()) return;
  const bool move = viewer.SettingsRecord().albumMove && !current.inArchive;
  std::vector<uint8_t> bytes;
  if (current.inArchive) bytes = ReadItemBytes(current.item, current.reader.get());
  const std::string source = current.inArchive ? std::string() : current.item.path;
  const std::string dest = SendToAlbum(source, bytes, current.item.name, folder, move);
  const std::string number = std::to_string(slot + 1);
  const std::string folderName = FileNameOf(folder);
  if (dest.empty()) {
    return Kit::ShowMessage(viewer.OwnerWindow(), FormatText(TextId::AlbumFolder, {number}),
                            FormatText(TextId::AlbumSendFailed, {folderName}));
  }
  Trace("album " + number + " " + dest);
  viewer.Notice(FormatText(move ? TextId::MovedTo : TextId::CopiedTo, {folderName}));
  if (!move) return;
  if (const std::optional<size_t> index = IndexOfFile(viewer, source)) viewer.RemoveItem(*index);
}

}  // namespace Quarlo::View
