#pragma once
// The Shortcuts page of the settings dialog: every command with three boxes for its key chords, a search
// by name and group, a search by key, a "Default" button per command and "Reset all". It edits a
// ChordBindings copy; the window's own key map changes only when the dialog is accepted.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "views/settings/chord_bindings.h"
#include "widget/grid.h"
#include "widget/input/hotkey_box.h"

namespace Quarlo::Widget {
class ScrollViewer;
class Stack;
namespace Input {
class Button;
class Label;
class TextBox;
}  // namespace Input
}  // namespace Quarlo::Widget

namespace App {

// One command as the editor shows it; the commands come in table order.
struct ShortcutCommand {
  std::string label;      // "Next image"
  std::string groupName;  // "Navigate"
  ChordList defaults;
  ChordList chords;  // what the window binds to it now
};

// What the editor needs from the command catalogue.
struct ShortcutTable {
  std::vector<ShortcutCommand> commands;
  // A chord as menus show it ("Ctrl+O"), for the status line.
  std::function<std::string(const HotkeyChord&)> chordText;
};

// The chord lists of the table's default and current chords, in table order.
std::vector<ChordList> DefaultChords(const ShortcutTable& table);
std::vector<ChordList> CurrentChords(const ShortcutTable& table);

// A key box for shortcuts: a plain key is a chord too, while Tab, Esc, Enter and Space keep their
// meaning in the dialog unless Ctrl, Shift or Alt is held (Tab moves focus even with Shift).
class CommandKeyBox : public Quarlo::Widget::Input::HotkeyBox {
 public:
  CommandKeyBox();
  // Called after the user took or cleared a chord, with the new chord.
  void SetOnChord(std::function<void(const HotkeyChord&)> callback);
  bool OnKeyDown(const Quarlo::Widget::KeyEvent& event) override;

 private:
  std::function<void(const HotkeyChord&)> onChord_;
};

class ShortcutEditor : public Quarlo::Widget::Grid {
 public:
  struct ShortcutRow {
    size_t command = 0;
    std::string searchText;  // label, a space and group name, lower-cased
    Quarlo::Widget::Widget* row = nullptr;
    std::array<CommandKeyBox*, kChordsPerCommand> boxes{};
  };

  // keys must outlive the editor.
  ShortcutEditor(ChordBindings& keys, ShortcutTable table);

  const std::vector<ShortcutRow>& Rows() const { return rows_; }
  Quarlo::Widget::Input::TextBox& SearchBox() const { return *search_; }
  CommandKeyBox& FindBox() const { return *find_; }
  Quarlo::Widget::Input::Label& Status() const { return *status_; }
  Quarlo::Widget::Input::Button& ResetAllButton() const { return *resetAll_; }

  // The same as typing the query into the search box.
  void Search(const std::string& query);
  // The same as pressing the chord in the find-by-key box: only the row holding it stays.
  void FindByKey(const HotkeyChord& chord);

  const char* ClassName() const override { return "ShortcutEditor"; }

 private:
  std::unique_ptr<Quarlo::Widget::Widget> TopRow();
  std::unique_ptr<Quarlo::Widget::Widget> MakeRow(size_t command);
  // A box of the row changed: collect its chords, take them from other commands, store them.
  void RowChanged(size_t command);
  void Refresh(size_t command);
  void RefreshAll();
  // Every row's box in a slot is sized for the slot's widest text, so the columns stay lined up and a
  // chord of three or four keys shows whole; the find box for its own text.
  void LineUpKeyBoxes();
  void ShowStatus(const std::string& text);
  void ShowOnly(const std::function<bool(const ShortcutRow&)>& visible);

  ChordBindings& keys_;
  ShortcutTable table_;
  std::vector<ShortcutRow> rows_;
  Quarlo::Widget::Input::TextBox* search_ = nullptr;
  CommandKeyBox* find_ = nullptr;
  Quarlo::Widget::Input::Button* resetAll_ = nullptr;
  Quarlo::Widget::Input::Label* status_ = nullptr;
};

}  // namespace App
