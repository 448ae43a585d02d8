// Rename: the dialog with its extension warning, and applying the new name to the file and the list.

#include <functional>

#include "core/paths.h"
#include "core/sources/file_kinds.h"
#include "core/sources/picture_list.h"
#include "core/text/strings.h"
#include "core/trace.h"
#include "fileops/file_commands.h"
#include "fileops/rename_file.h"
#include "fileops/viewer_link.h"
#include "widget/input/label.h"
#include "widget/input/text_box.h"
#include "widget/kit/dialog_builder.h"
#include "widget/stack.h"

namespace Quarlo::View {

namespace {

namespace W = Quarlo::Widget;

constexpr float kDialogWidth = 440;
constexpr int32_t kRenamedResult = 1, kCancelResult = 2;

// How much of a name the box selects when it opens: the part before the extension, as file managers
// do, so that typing replaces the name and keeps the type. A name whose only dot leads selects whole.
size_t StemLength(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name.size() : dot;
}

class RenameDialog : public W::Kit::DialogBuilder {
 public:
  using Apply = std::function<std::string(const std::string& typed)>;

  RenameDialog(const std::string& name, Apply apply)
      : DialogBuilder(kDialogWidth), name_(name), apply_(std::move(apply)) {
    W::Widget* content = Content();
    W::Input::Label* caption = content->AddChild(W::Kit::MakeLabel(Text(TextId::NewName), false));
    box_ = content->AddChild(std::make_unique<W::Input::TextBox>(name));
    caption->SetTarget(box_);
    box_->SetAccessibleName(Text(TextId::NewName));
    message_ = content->AddChild(W::Kit::MakeLabel({}, true));
    message_->SetVisible(false);
    AddButton(Text(TextId::Ok), 0, true, false)->onClick = [this] { Accept(); };
    AddButton(Text(TextId::Cancel), kCancelResult, false, true);
  }

  bool Run(W::NativeHandle owner) { return RunDialog(owner, Text(TextId::RenameTitle)) == kRenamedResult; }

  // The box takes the keyboard with the name before its extension selected.
  void OnCreated() override {
    DialogBuilder::OnCreated();
    SetFocus(box_, W::FocusReason::Programmatic);
    box_->Model().Select(0, StemLength(name_));
  }

 private:
  void Show(const std::string& text, W::TextTone tone) {
    message_->SetText(text);
    message_->SetTone(tone);
    message_->SetVisible(true);
  }

  void Accept() {
    const std::string typed = TrimTypedName(box_->GetText());
    // A changed extension gets one warning per dialog; OK again goes ahead.
    if (!typed.empty() && typed != name_ && !warned_ && ExtensionOf(typed) != ExtensionOf(name_)) {
      warned_ = true;
      return Show(Text(TextId::ExtensionWarning), W::TextTone::Caution);
    }
    const std::string failure = apply_(typed);
    if (!failure.empty()) return Show(failure, W::TextTone::Critical);
    EndModal(kRenamedResult);
  }

  std::string name_;
  Apply apply_;
  W::Input::TextBox* box_ = nullptr;
  W::Input::Label* message_ = nullptr;
  bool warned_ = false;
};

}  // namespace

std::string ApplyRename(ViewerLink& viewer, const std::string& path, const std::string& name) {
  const RenameResult result = RenameFile(path, name);
  switch (result.status) {
    case RenameStatus::Renamed:
      Trace("renamed " + path + " -> " + result.newPath);
      if (const std::optional<size_t> index = IndexOfFile(viewer, path))
        viewer.RenameItem(*index, result.newPath);
      return {};
    case RenameStatus::InvalidName:
      return Text(TextId::InvalidName);
    case RenameStatus::NameTaken:
      return Text(TextId::NameTaken);
    case RenameStatus::Failed:
      break;
  }
  return FormatText(TextId::RenameFailed, {std::to_string(result.error)});
}

void RenameCurrent(ViewerLink& viewer, const CurrentItem& current) {
  if (current.inArchive) return viewer.Notice(Text(TextId::NotInArchive));
  if (viewer.SlideShowRunning()) viewer.StopSlideShow();
  const std::string& path = current.item.path;
  RenameDialog dialog(FileNameOf(path), [&viewer, &path](const std::string& typed) {
    return ApplyRename(viewer, path, typed);
  });
  dialog.Run(viewer.OwnerWindow());
}

}  // namespace Quarlo::View
