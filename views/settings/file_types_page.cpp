// The File types page: which extensions to register, the buttons that tick several at once, the desktop's
// default-applications page, and the file manager's menu entries; and what OK does with them.

#include <algorithm>
#include <array>
#include <string>

#include "core/env_switches.h"
#include "core/text/strings.h"
#include "core/trace.h"
#include "views/settings/file_type_access.h"
#include "views/settings/settings_form.h"
#include "views/settings/settings_pages.h"
#include "widget/input/button.h"
#include "widget/kit/dialog_builder.h"
#include "widget/kit/message_dialogs.h"

namespace App {

using namespace Quarlo::Widget;
using Quarlo::View::Text;
using Quarlo::View::TextId;

namespace {

// Boxes flow row by row in this many columns.
constexpr int kTypeColumns = 5;
constexpr float kTypeRowSpacing = 4;
constexpr float kTypeColumnSpacing = 8;
constexpr float kButtonSpacing = 8;

// Only Checked counts as ticked; any other state counts as not ticked.
bool IsTicked(const Input::CheckBox* box) { return box->State() == Input::CheckState::Checked; }

void Tick(Input::CheckBox* box, bool on) {
  box->SetState(on ? Input::CheckState::Checked : Input::CheckState::Unchecked);
}

// The boxes of every extension, ticked as registered now, or as recommended when nothing is.
std::unique_ptr<Grid> TypeGrid(FileTypeChoices& choices, const FileTypeAccess& access) {
  const std::vector<std::string> extensions = access.Extensions();
  const std::vector<std::string> registered = access.Registered();
  auto grid = std::make_unique<Grid>();
  for (int column = 0; column < kTypeColumns; ++column) grid->AddColumn(TrackDefinition::Star(1));
  // Rounds up: 12 extensions give (12 + 4) / 5 = 3 rows; none gives 0 rows.
  const int rows = (static_cast<int>(extensions.size()) + kTypeColumns - 1) / kTypeColumns;
  for (int row = 0; row < rows; ++row) grid->AddRow(TrackDefinition::Auto());
  grid->SetSpacing(kTypeRowSpacing, kTypeColumnSpacing);
  for (size_t i = 0; i < extensions.size(); ++i) {
    const std::string& extension = extensions[i];
    // With nothing registered the recommended extensions start ticked; otherwise exactly the
    // registered ones do.
    const bool ticked = registered.empty()
                            ? access.IsRecommended(extension)
                            : std::find(registered.begin(), registered.end(), extension) != registered.end();
    auto box = std::make_unique<Input::CheckBox>("." + extension);
    Tick(box.get(), ticked);
    // Set after the first Tick, so the starting state is not a change: OK without touching a box
    // writes nothing, even when the recommended set was pre-ticked.
    box->onStateChanged = [&choices](Input::CheckState) { choices.typesChanged = true; };
    // Box i goes to row i / 5, column i % 5: box 7 lands in row 1, column 2.
    Input::CheckBox* raw = grid->AddChildAt(std::move(box), static_cast<int>(i) / kTypeColumns,
                                            static_cast<int>(i) % kTypeColumns);
    // typeRows keeps the boxes in Extensions order; the grid owns them, and the buttons and
    // ApplyFileTypes reach them through these pointers.
    choices.typeRows.push_back({extension, raw});
  }
  return grid;
}

// "Select all", "Clear all" and "Recommended".
std::unique_ptr<Stack> TypeButtons(FileTypeChoices& choices, const FileTypeAccess& access) {
  auto buttons = std::make_unique<Stack>(false, kButtonSpacing);
  // Each button ticks every box by its predicate.
  const auto add = [&](TextId textId, std::function<bool(const std::string&)> wanted) {
    auto* button = buttons->AddChild(std::make_unique<Input::Button>(Text(textId)));
    button->onClick = [&choices, wanted = std::move(wanted)] {
      // The flag is set explicitly, so a click counts as a change even when no box changes state,
      // such as Select all with every box already ticked.
      for (const FileTypeChoices::TypeRow& row : choices.typeRows) Tick(row.box, wanted(row.extension));
      choices.typesChanged = true;
    };
  };
  add(TextId::SelectAll, [](const std::string&) { return true; });
  add(TextId::ClearAll, [](const std::string&) { return false; });
  add(TextId::Recommended,
      [&access](const std::string& extension) { return access.IsRecommended(extension); });
  return buttons;
}

void MenuBoxes(PageForm& form, FileTypeChoices& choices, const FileTypeAccess& access) {
  // The starting flags are kept so that OK writes the menu only when a box differs from them.
  choices.menuInitial = access.ExplorerMenu();
  const ExplorerMenuFlags& initial = choices.menuInitial;
  // The order images, archives, folders, shiftOnly must match the indexes 0 to 3 that MenuChosen
  // reads.
  const std::array<std::pair<TextId, bool>, 4> boxes{{{TextId::MenuImages, initial.images},
                                                      {TextId::MenuArchives, initial.archives},
                                                      {TextId::MenuFolders, initial.folders},
                                                      {TextId::MenuShiftOnly, initial.shiftOnly}}};
  for (const auto& [textId, on] : boxes) {
    choices.menuBoxes.push_back(Kit::AddCheckBox(&form.Page(), Text(textId), on));
  }
}

ExplorerMenuFlags MenuChosen(const FileTypeChoices& choices) {
  const auto& boxes = choices.menuBoxes;
  // Aggregate initialisation follows the field order of ExplorerMenuFlags.
  return ExplorerMenuFlags{IsTicked(boxes[0]), IsTicked(boxes[1]), IsTicked(boxes[2]), IsTicked(boxes[3])};
}

}  // namespace

std::unique_ptr<Widget> PageFileTypes(SettingsEditor& editor, FileTypeAccess* access) {
  PageForm form(editor);
  form.Paragraph(TextId::FileTypesHelp);
  // Without access the page holds only the help text, and nothing is added to editor.fileTypes.
  if (!access) return form.Finish();
  FileTypeChoices& choices = editor.fileTypes;
  form.Heading(TextId::FileTypesHeading);
  form.Page().AddChild(TypeGrid(choices, *access));
  form.Page().AddChild(TypeButtons(choices, *access));
  auto* defaultApps = form.Page().AddChild(std::make_unique<Input::Button>(Text(TextId::OpenDefaultApps)));
  defaultApps->SetHorizontalAlignment(Alignment::Start);
  // The result is ignored: the page shows no message when the desktop page cannot be opened.
  defaultApps->onClick = [access] { access->OpenDefaultApps(); };
  form.Heading(TextId::MenuHeading);
  form.Note(TextId::MenuNote);
  MenuBoxes(form, choices, *access);
  return form.Finish();
}

void ApplyFileTypes(const FileTypeChoices& choices, FileTypeAccess& access, NativeHandle owner) {
  bool changed = false;
  // typesChanged is set only by a box change or a type button.
  if (choices.typesChanged) {
    std::vector<std::string> chosen;
    for (const FileTypeChoices::TypeRow& row : choices.typeRows) {
      if (IsTicked(row.box)) chosen.push_back(row.extension);
    }
    // No ticked box means removing every registration; otherwise exactly the ticked extensions are
    // registered under the localized type names.
    const bool ok = chosen.empty() ? access.UnregisterAll()
                                   : access.RegisterTypes(chosen, Text(TextId::ImageTypeName),
                                                          Text(TextId::ArchiveTypeName));
    Quarlo::View::Trace("file types " + std::to_string(chosen.size()) + (ok ? " registered" : " failed"));
    // A failure is traced and shown, but changed is still set, so the desktop is notified of the
    // partial write.
    if (!ok) Kit::ShowMessage(owner, Text(TextId::SettingsTitle), Text(TextId::FileTypesFailed));
    changed = true;
  }
  // The size check stands for the page having been built with access; MenuChosen reads four boxes
  // by index.
  if (choices.menuBoxes.size() == 4 && MenuChosen(choices) != choices.menuInitial) {
    const bool ok = access.SetExplorerMenu(MenuChosen(choices), Text(TextId::MenuVerb));
    Quarlo::View::Trace(std::string("explorer menu ") + (ok ? "set" : "failed"));
    if (!ok) Kit::ShowMessage(owner, Text(TextId::SettingsTitle), Text(TextId::MenuFailed));
    changed = true;
  }
  // Notifies once for both kinds of change, and not at all when the environment's settingsKey is
  // set.
  if (changed && Quarlo::View::Env().settingsKey.empty()) access.NotifyAssociationsChanged();
}

}  // namespace App
