// The shortcut editor: rows of chord boxes per command over a search line and a status line.

#include "views/settings/shortcut_editor.h"

#include <algorithm>
#include <utility>

#include "core/text/strings.h"
#include "views/settings/find_by_key_texts.h"
#include "widget/input/button.h"
#include "widget/input/label.h"
#include "widget/input/text_box.h"
#include "widget/input/virtual_keys.h"
#include "widget/kit/dialog_builder.h"
#include "widget/scroll_viewer.h"
#include "widget/stack.h"
#include "widget/utf_text.h"

namespace App {

using namespace Quarlo::Widget;
using Quarlo::View::FormatText;
using Quarlo::View::Text;
using Quarlo::View::TextId;

namespace {

constexpr float kSectionSpacing = 8;
constexpr float kRowSpacing = 4;
constexpr float kColumnSpacing = 8;
constexpr float kKeyBoxWidth = 120;
constexpr float kFindBoxWidth = 160;
// Room at the right of the rows for the scroll indicator.
constexpr float kListRightPadding = 12;
// Shift is not a command modifier: a dialog key with any of these goes to the toolkit box, while
// Shift alone gets the handling in OnKeyDown; masking with kChordModifiers drops every other
// modifier bit.
constexpr uint8_t kCommandModifiers = Modifier::Ctrl | Modifier::Alt | Modifier::Win;
constexpr uint8_t kChordModifiers = Modifier::Shift | kCommandModifiers;

// Of two texts, the one that needs more room: Hangul and other wide characters count twice, which is
// near enough to choose the text a column is sized for (the box measures that one).
const std::string& WiderText(const std::string& a, const std::string& b) {
  // Code points from 0x1100 up count two units, others one: Ctrl+A is 6 units, three Hangul
  // syllables are 6 too, and a tie keeps a.
  const auto room = [](const std::string& text) {
    size_t units = 0;
    for (char32_t c : CodePointsOf(text)) units += c >= 0x1100 ? 2 : 1;
    return units;
  };
  return room(b) > room(a) ? b : a;
}

bool IsDialogKey(uint32_t key) {
  return key == Vk::Tab || key == Vk::Escape || key == Vk::Enter || key == Vk::Space;
}

// Labels are English or Korean: lowering ASCII letters is the whole of their case.
std::string LowerAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return text;
}

// One list per command in table order, so index i in the result belongs to command i.
std::vector<ChordList> Lists(const ShortcutTable& table, ChordList ShortcutCommand::*member) {
  std::vector<ChordList> lists;
  for (const ShortcutCommand& command : table.commands) lists.push_back(command.*member);
  return lists;
}

}  // namespace

std::vector<ChordList> DefaultChords(const ShortcutTable& table) {
  return Lists(table, &ShortcutCommand::defaults);
}
std::vector<ChordList> CurrentChords(const ShortcutTable& table) {
  return Lists(table, &ShortcutCommand::chords);
}

// --- CommandKeyBox ---

CommandKeyBox::CommandKeyBox() { SetRequireModifier(false); }

void CommandKeyBox::SetOnChord(std::function<void(const HotkeyChord&)> callback) {
  // The copy in onChord_ serves the chords OnKeyDown sets itself; the changed callback serves the
  // ones HotkeyBox takes.
  onChord_ = callback;
  SetOnChanged(std::move(callback));
}

bool CommandKeyBox::OnKeyDown(const KeyEvent& event) {
  const uint8_t modifiers = event.modifiers & kChordModifiers;
  // Traced: Ctrl+Enter carries a command modifier and goes to HotkeyBox; Enter alone and Shift+Tab
  // return false so the dialog acts; Shift+Enter becomes the chord {Shift, Enter} below.
  if (!IsDialogKey(event.key) || (modifiers & kCommandModifiers) != 0) return HotkeyBox::OnKeyDown(event);
  // Alone these keys answer the dialog, and Tab with Shift still moves focus backwards.
  if (modifiers == 0 || event.key == Vk::Tab) return false;
  // A held key is swallowed without setting anything again.
  if (event.repeat) return true;
  // Shift with Esc, Enter or Space: the toolkit box leaves them to the dialog, a shortcut takes them.
  const HotkeyChord chord{modifiers, event.key};
  // The same chord again raises no callback, so the row is not re-checked.
  if (chord == Chord()) return true;
  SetChord(chord);
  if (onChord_) onChord_(chord);
  return true;
}

// --- ShortcutEditor ---

ShortcutEditor::ShortcutEditor(ChordBindings& keys, ShortcutTable table)
    : keys_(keys), table_(std::move(table)) {
  // Four rows: help text, the search line, the hidden status line and the scrolling list, which
  // takes the remaining height.
  AddColumn(TrackDefinition::Star(1));
  for (int row = 0; row < 3; ++row) AddRow(TrackDefinition::Auto());
  AddRow(TrackDefinition::Star(1));
  SetSpacing(kSectionSpacing, 0);

  AddChildAt(Kit::MakeLabel(Text(TextId::ShortcutsHelp), true), 0, 0);
  AddChildAt(TopRow(), 1, 0);
  status_ = AddChildAt(Kit::MakeLabel({}, true), 2, 0);
  status_->SetVisible(false);

  auto list = std::make_unique<ScrollViewer>();
  auto column = std::make_unique<Stack>(true, kRowSpacing);
  column->SetMargin(0, 0, kListRightPadding, 0);
  // Rows are built in command order, so rows_[command] is the row of that command; Refresh and
  // RowChanged index by it.
  for (size_t command = 0; command < table_.commands.size(); ++command) column->AddChild(MakeRow(command));
  list->AddChild(std::move(column));
  AddChildAt(std::move(list), 3, 0);
  LineUpKeyBoxes();
}

std::unique_ptr<Widget> ShortcutEditor::TopRow() {
  auto row = std::make_unique<Grid>();
  row->AddRow(TrackDefinition::Auto());
  row->AddColumn(TrackDefinition::Star(1));
  row->AddColumn(TrackDefinition::Auto());
  row->AddColumn(TrackDefinition::Auto());
  row->SetSpacing(0, kColumnSpacing);

  search_ = row->AddChildAt(std::make_unique<Input::TextBox>(), 0, 0);
  search_->SetPlaceholder(Text(TextId::FindCommand));
  search_->SetAccessibleName(Text(TextId::FindCommand));
  // Each edit of the text reruns the search at once.
  search_->onTextChanged = [this] { Search(search_->GetText()); };

  find_ = row->AddChildAt(std::make_unique<CommandKeyBox>(), 0, 1);
  find_->SetPlaceholder(SettingsText::FindByKey());
  find_->SetAccessibleName(SettingsText::FindByKey());
  find_->SetOnChord([this](const HotkeyChord& chord) { FindByKey(chord); });

  resetAll_ = row->AddChildAt(std::make_unique<Input::Button>(Text(TextId::ResetAll)), 0, 2);
  // After resetting every command, all boxes are refreshed and any status text hidden.
  resetAll_->onClick = [this] {
    keys_.ResetAll();
    RefreshAll();
    ShowStatus({});
  };
  return row;
}

std::unique_ptr<Widget> ShortcutEditor::MakeRow(size_t command) {
  const ShortcutCommand& info = table_.commands[command];
  auto row = std::make_unique<Grid>();
  row->AddRow(TrackDefinition::Auto());
  row->AddColumn(TrackDefinition::Star(1));
  // Columns: the label takes the free width, then one per chord slot, then the reset button.
  for (size_t slot = 0; slot < kChordsPerCommand; ++slot) row->AddColumn(TrackDefinition::Auto());
  row->AddColumn(TrackDefinition::Auto());
  row->SetSpacing(0, kColumnSpacing);

  auto label = Kit::MakeLabel(info.label, true);
  label->SetVerticalAlignment(Alignment::Center);
  row->AddChildAt(std::move(label), 0, 0);

  ShortcutRow entry;
  entry.command = command;
  // The group name is searched along with the label, both lowered once here.
  entry.searchText = LowerAscii(info.label + " " + info.groupName);
  for (size_t slot = 0; slot < kChordsPerCommand; ++slot) {
    auto* box = row->AddChildAt(std::make_unique<CommandKeyBox>(), 0, static_cast<int>(slot) + 1);
    box->SetPlaceholder(Text(TextId::NoShortcut));
    box->SetAccessibleName(info.label + " " + std::to_string(slot + 1));
    // Any slot's change rebuilds the whole command from all its boxes.
    box->SetOnChord([this, command](const HotkeyChord&) { RowChanged(command); });
    entry.boxes[slot] = box;
  }
  auto* reset = row->AddChildAt(std::make_unique<Input::Button>(Text(TextId::DefaultChords)), 0,
                                static_cast<int>(kChordsPerCommand) + 1);
  reset->toolTip = Text(TextId::DefaultChords) + ": " + info.label;
  reset->onClick = [this, command] {
    keys_.ResetToDefault(command);
    RefreshAll();
    ShowStatus({});
  };
  entry.row = row.get();
  rows_.push_back(entry);
  // entry is already in rows_, which Refresh needs to find its boxes.
  Refresh(command);
  return row;
}

void ShortcutEditor::RowChanged(size_t command) {
  // Empty boxes and repeats are dropped, keeping slot order: A, empty, A gives [A].
  ChordList collected;
  for (const CommandKeyBox* box : rows_[command].boxes) {
    const HotkeyChord& chord = box->Chord();
    if (!chord.IsEmpty() && std::find(collected.begin(), collected.end(), chord) == collected.end()) {
      collected.push_back(chord);
    }
  }
  std::string status;
  for (const HotkeyChord& chord : collected) {
    const std::optional<size_t> holder = keys_.FindCommand(chord);
    // Chords no other command holds need no message.
    if (!holder || *holder == command) continue;
    const std::string chordText = table_.chordText ? table_.chordText(chord) : HotkeyChord::Text(chord);
    // When several chords are taken, only the last one's message is shown.
    status = FormatText(TextId::ChordTaken, {chordText, table_.commands[*holder].label});
    // This command's chords are set before the holder's row is refreshed, so that row is read
    // after the change.
    keys_.SetChords(command, collected);
    Refresh(*holder);
  }
  keys_.SetChords(command, collected);
  // The boxes show what the command holds now: a repeated chord appears once.
  Refresh(command);
  LineUpKeyBoxes();
  ShowStatus(status);
}

void ShortcutEditor::Refresh(size_t command) {
  // Slots past the end of the list show an empty chord.
  const ChordList& chords = keys_.Chords(command);
  for (size_t slot = 0; slot < kChordsPerCommand; ++slot) {
    rows_[command].boxes[slot]->SetChord(slot < chords.size() ? chords[slot] : HotkeyChord{});
  }
}

void ShortcutEditor::RefreshAll() {
  for (size_t command = 0; command < rows_.size(); ++command) Refresh(command);
  LineUpKeyBoxes();
}

// Each row is its own grid, so the slot columns only line up because every box in a slot gets the
// same sizing text, the widest shown text in that column.
void ShortcutEditor::LineUpKeyBoxes() {
  for (size_t slot = 0; slot < kChordsPerCommand; ++slot) {
    std::string widest;
    for (const ShortcutRow& row : rows_) widest = WiderText(widest, row.boxes[slot]->DisplayText());
    for (const ShortcutRow& row : rows_) row.boxes[slot]->SetSizingText(widest, kKeyBoxWidth);
  }
  find_->SetSizingText(find_->DisplayText(), kFindBoxWidth);
}

void ShortcutEditor::ShowStatus(const std::string& text) {
  status_->SetText(text);
  status_->SetVisible(!text.empty());
}

void ShortcutEditor::ShowOnly(const std::function<bool(const ShortcutRow&)>& visible) {
  for (const ShortcutRow& row : rows_) row.row->SetVisible(visible(row));
}

void ShortcutEditor::Search(const std::string& query) {
  // The two searches do not combine: a typed query replaces a key being looked for.
  if (!find_->Chord().IsEmpty()) find_->SetChord({});
  ShowStatus({});
  const std::string lowered = LowerAscii(query);
  ShowOnly([&](const ShortcutRow& row) {
    // An empty query shows every row; otherwise the lowered query must appear within the row's
    // label and group text.
    return lowered.empty() || row.searchText.find(lowered) != std::string::npos;
  });
}

void ShortcutEditor::FindByKey(const HotkeyChord& chord) {
  // The box is set only when it differs, and resized for the chord it now shows.
  if (find_->Chord() != chord) find_->SetChord(chord);
  find_->SetSizingText(find_->DisplayText(), kFindBoxWidth);
  // An empty chord ends the key search and returns to whatever text is in the search line.
  if (chord.IsEmpty()) {
    Search(search_->GetText());
    return;
  }
  if (!search_->GetText().empty()) search_->SetText("");
  const std::optional<size_t> holder = keys_.FindCommand(chord);
  // At most one row stays visible: the holder's, or none when no command holds the chord, in which
  // case the status says so.
  ShowOnly([&](const ShortcutRow& row) { return holder && row.command == *holder; });
  const std::string chordText = table_.chordText ? table_.chordText(chord) : HotkeyChord::Text(chord);
  ShowStatus(holder ? std::string() : SettingsText::NoCommandUses(chordText));
}

}  // namespace App
