// Delete (to the Trash) and DeletePermanently, with their questions.

#include "core/paths.h"
#include "core/settings/settings.h"
#include "core/sources/picture_list.h"
#include "core/text/strings.h"
#include "fileops/file_commands.h"
#include "fileops/shell_operations.h"
#include "fileops/viewer_link.h"
#include "widget/kit/message_dialogs.h"

namespace Quarlo::View {

namespace {

namespace Kit = Quarlo::Widget::Kit;

// The question before a delete; true when the user chose to delete. The permanent one has Cancel as
// its default, so that Enter never destroys a file.
bool Confirm(ViewerLink& viewer, DeleteMode mode, const std::string& name) {
  const bool permanent = mode == DeleteMode::Permanently;
  const std::string message = FormatText(permanent ? TextId::AskDeletePermanently : TextId::AskTrash, {name});
  const std::vector<std::string> buttons{
      Text(permanent ? TextId::DeletePermanentlyButton : TextId::TrashButton), Text(TextId::Cancel)};
  const int defaultIndex = permanent ? 1 : 0;
  const auto kind = permanent ? Kit::MessageKind::Warning : Kit::MessageKind::Question;
  return Kit::AskChoice(viewer.OwnerWindow(), Text(TextId::DeleteTitle), message, buttons, defaultIndex,
                        kind) == 0;
}

}  // namespace

void DeleteCurrent(ViewerLink& viewer, ShellOperations& shell, const CurrentItem& current, bool permanently) {
  if (current.inArchive) return viewer.Notice(Text(TextId::NotInArchive));
  const std::string& path = current.item.path;
  const std::string name = FileNameOf(path);
  const DeleteMode mode = permanently ? DeleteMode::Permanently : DeleteMode::ToTrash;
  if ((permanently || viewer.SettingsRecord().confirmDelete) && !Confirm(viewer, mode, name)) return;
  if (viewer.SlideShowRunning()) viewer.StopSlideShow();
  DeleteOutcome outcome = shell.DeleteFileOrRecycle(path, mode);
  // Where the disk has no Trash the file can only be deleted for good, which is never done unasked,
  // whatever the "Ask before deleting" setting says.
  if (outcome == DeleteOutcome::NoTrash) {
    if (!Confirm(viewer, DeleteMode::Permanently, name)) return;
    outcome = shell.DeleteFileOrRecycle(path, DeleteMode::Permanently);
  }
  if (outcome == DeleteOutcome::NoTrash || outcome == DeleteOutcome::Failed)
    return Kit::ShowMessage(viewer.OwnerWindow(), Text(TextId::DeleteTitle),
                            FormatText(TextId::DeleteFailed, {name}));
  viewer.Notice(FormatText(outcome == DeleteOutcome::Trashed ? TextId::Trashed : TextId::Deleted, {name}));
  if (const std::optional<size_t> index = IndexOfFile(viewer, path)) viewer.RemoveItem(*index);
}

}  // namespace Quarlo::View
