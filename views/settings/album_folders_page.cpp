// The Album folders page: one row per album folder with its path, "Browse…" and "Clear", and the choice
// between copying and moving.

#include <cstdint>
#include <string>

#include "core/text/code_page.h"
#include "core/text/strings.h"
#include "views/settings/settings_form.h"
#include "views/settings/settings_pages.h"
#include "widget/input/button.h"
#include "widget/input/text_box.h"
#include "widget/kit/dialog_builder.h"
#include "widget/kit/pickers.h"

namespace App {

using namespace Quarlo::Widget;
using Quarlo::View::FormatText;
using Quarlo::View::Settings;
using Quarlo::View::Text;
using Quarlo::View::TextId;

namespace {

// The label column is Auto with this minimum, so as long as no label is wider, every row's path
// box starts at the same x even though each row is its own grid.
constexpr float kLabelColumnMinimum = 110;
constexpr float kRowColumnSpacing = 8;
constexpr float kMoveTopMargin = 8;

// Paths are bytes; the box shows them with anything that is not UTF-8 replaced.
std::string Shown(const std::string& path) {
  // Only the box shows the decoded text; the setting keeps the path's bytes as they are.
  return Quarlo::View::DecodeUtf8({reinterpret_cast<const uint8_t*>(path.data()), path.size()});
}

// index is 0-based while the shown number is 1-based: index 0 gives the label for folder "1".
// Columns are label, path box (taking the spare width), Browse and Clear.
std::unique_ptr<Grid> AlbumRow(SettingsEditor& editor, const OwnerWindow& owner, size_t index) {
  const std::string number = std::to_string(index + 1);
  const std::string name = FormatText(TextId::AlbumFolder, {number});
  auto row = std::make_unique<Grid>();
  row->AddRow(TrackDefinition::Auto());
  TrackDefinition labelColumn = TrackDefinition::Auto();
  labelColumn.minimum = kLabelColumnMinimum;
  row->AddColumn(labelColumn);
  row->AddColumn(TrackDefinition::Star(1));
  row->AddColumn(TrackDefinition::Auto());
  row->AddColumn(TrackDefinition::Auto());
  row->SetSpacing(0, kRowColumnSpacing);

  auto label = Kit::MakeLabel(name, false);
  label->SetVerticalAlignment(Alignment::Center);
  row->AddChildAt(std::move(label), 0, 0);

  auto* path = row->AddChildAt(std::make_unique<Input::TextBox>(Shown(editor.settings.albums[index])), 0, 1);
  path->SetReadOnly(true);
  path->SetPlaceholder(Text(TextId::NotChosen));
  path->SetAccessibleName(name);

  // The click handlers hold a reference to the editor's record and the raw box pointer, so the
  // editor must outlive this row; the box is owned by the same grid as the buttons.
  Settings& settings = editor.settings;
  auto* browse = row->AddChildAt(std::make_unique<Input::Button>(Text(TextId::Browse)), 0, 2);
  browse->onClick = [&settings, owner, index, path, number] {
    const Kit::PickerResult chosen =
        Kit::PickFolder(owner(), FormatText(TextId::ChooseAlbumFolder, {number}), settings.albums[index]);
    // A cancelled or failed picker leaves both the setting and the box unchanged.
    if (!chosen.ok) return;
    // The raw chosen path is stored, and only its decoded form goes to the box.
    settings.albums[index] = chosen.path;
    path->SetText(Shown(chosen.path));
  };
  auto* clear = row->AddChildAt(std::make_unique<Input::Button>(Text(TextId::Clear)), 0, 3);
  clear->onClick = [&settings, index, path] {
    // An empty path means no folder; with empty text the box shows its NotChosen placeholder.
    settings.albums[index].clear();
    path->SetText("");
  };
  return row;
}

}  // namespace

std::unique_ptr<Widget> PageAlbums(SettingsEditor& editor, OwnerWindow owner) {
  PageForm form(editor);
  form.Paragraph(TextId::AlbumsHelp);
  // One row per entry of settings.albums, so the number of rows follows the length of that vector.
  for (size_t index = 0; index < editor.settings.albums.size(); ++index) {
    form.Page().AddChild(AlbumRow(editor, owner, index));
  }
  // The top margin separates the move check box from the last album row.
  form.Check(TextId::AlbumMove, &Settings::albumMove)->SetMargin(0, kMoveTopMargin, 0, 0);
  return form.Finish();
}

}  // namespace App
