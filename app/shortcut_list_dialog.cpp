/*
 * Builds the modal dialog that lists every command's shortcuts by group, followed by the mouse
 * lines. It puts them in a scroll viewer the keyboard can move, with an optional button for
 * changing shortcuts. BuildShortcutListDialog makes the dialog, and ShowShortcutListDialog runs it
 * and turns its result into a choice.
 */
#include "app/shortcut_list_dialog.h"

#include <algorithm>
#include <string>

#include "app/commands.h"
#include "app/key_map.h"
#include "core/text/strings.h"
#include "widget/canvas.h"
#include "widget/grid.h"
#include "widget/input/label.h"
#include "widget/input/virtual_keys.h"
#include "widget/kit/dialog_builder.h"
#include "widget/scroll_viewer.h"
#include "widget/stack.h"
#include "widget/theme.h"

namespace App {

using Quarlo::View::TextId;
using namespace Quarlo::Widget;
using namespace Quarlo::Widget::Input;
using Quarlo::View::Text;

namespace {

constexpr float kWidth = 600;
constexpr float kListHeight = 460;
// The distance one arrow key scrolls, and the least a page key scrolls.
constexpr float kLineStep = 40;
constexpr float kListPaddingRight = 12;
// The two button results only need to differ from each other; ShowShortcutListDialog tells them
// apart.
constexpr int kChangeResult = 124;
constexpr int kCloseResult = 64;

// The list scrolls from the keyboard too: it takes the focus, and the arrow and page keys move it.
class KeyScrollViewer : public ScrollViewer {
 public:
  KeyScrollViewer() { tabStop = true; }
  // Takes focus only when the content overflows, so a short list is skipped by Tab.
  bool IsFocusable() const override { return CanScrollVertically(); }
  bool OnKeyDown(const KeyEvent& event) override {
    // With any modifier held the key is passed on, leaving chords to the dialog.
    if (event.modifiers != 0) return false;
    const float y = Offset().y;
    // One page is a viewport less one line, so a line stays in view; e.g. a 460 high viewport
    // pages by 420, and one under 80 high pages by 40.
    const float page = std::max(Viewport().height - kLineStep, kLineStep);
    switch (event.key) {
      case Vk::Up:
        ScrollTo(Offset().x, y - kLineStep);
        return true;
      case Vk::Down:
        ScrollTo(Offset().x, y + kLineStep);
        return true;
      case Vk::PageUp:
        ScrollTo(Offset().x, y - page);
        return true;
      case Vk::PageDown:
        ScrollTo(Offset().x, y + page);
        return true;
      case Vk::Home:
        ScrollTo(Offset().x, 0);
        return true;
      case Vk::End:
        ScrollTo(Offset().x, Extent().height);
        return true;
      default:
        return false;
    }
  }
  // Repaints so the focus ring below appears or disappears.
  void OnFocusChanged(bool) override { InvalidateVisual(); }
  void PaintOverlay(Canvas& canvas) override {
    ScrollViewer::PaintOverlay(canvas);
    if (!IsFocusVisualShown()) return;
    const Rect bounds{0, 0, ActualSize().width, ActualSize().height};
    canvas.StrokeRoundedRect(bounds, 4, GetTheme().Get(ThemeColor::StrongForeground), 2);
  }
};

std::unique_ptr<Input::Label> Heading(const std::string& text) {
  auto heading = Kit::MakeLabel(text, false);
  heading->SetBold(true);
  heading->SetMargin(0, 8, 0, 0);
  return heading;
}

std::string ChordsText(const ChordList& chords) {
  std::string text;
  // Chords are joined with commas: two chords A and B give "A, B".
  for (const HotkeyChord& chord : chords) text += (text.empty() ? "" : ", ") + ChordText(chord);
  return text;
}

// The commands of one group, from first up to the next group, as rows of label and chords.
std::unique_ptr<Grid> GroupGrid(const KeyMap& keys, size_t first, size_t end) {
  const std::span<const CommandInfo> table = CommandTable();
  auto grid = Kit::MakeGrid(2, static_cast<int>(2 * (end - first)));
  for (size_t i = first; i < end; ++i) {
    const int row = static_cast<int>(i - first);
    grid->AddChildAt(Kit::MakeLabel(Label(table[i].id), true), row, 0);
    const ChordList& chords = keys.Chords(table[i].id);
    // A command without chords shows the no-shortcut text in the secondary tone.
    auto chord = Kit::MakeLabel(chords.empty() ? Text(TextId::NoShortcut) : ChordsText(chords), true);
    if (chords.empty()) chord->SetTone(TextTone::Secondary);
    grid->AddChildAt(std::move(chord), row, 1);
  }
  return grid;
}

std::unique_ptr<Widget> ShortcutColumn(const KeyMap& keys) {
  auto column = std::make_unique<Stack>(true, 6);
  column->SetMargin(0, 0, kListPaddingRight, 0);
  const std::span<const CommandInfo> table = CommandTable();
  for (size_t first = 0; first < table.size();) {
    size_t end = first;
    while (end < table.size() && table[end].group == table[first].group) ++end;
    column->AddChild(Heading(GroupName(table[first].group)));
    column->AddChild(GroupGrid(keys, first, end));
    first = end;
  }
  column->AddChild(Heading(Text(TextId::Mouse)));
  // Walks every text id from MouseWheelLine to MouseButtonsLine inclusive, which needs those ids
  // to be consecutive.
  for (TextId id = TextId::MouseWheelLine; id <= TextId::MouseButtonsLine; id = id + 1)
    column->AddChild(Kit::MakeLabel(Text(id), true));
  return column;
}

}  // namespace

std::unique_ptr<Kit::DialogBuilder> BuildShortcutListDialog(const KeyMap& keys, bool offerChange) {
  auto dialog = std::make_unique<Kit::DialogBuilder>(kWidth);
  auto list = std::make_unique<KeyScrollViewer>();
  list->SetHeight(kListHeight);
  list->SetAccessibleName(Text(TextId::KeyboardShortcuts));
  list->AddChild(ShortcutColumn(keys));
  dialog->Content()->AddChild(std::move(list));
  if (offerChange) dialog->AddButton(Text(TextId::ChangeShortcuts), kChangeResult, false, false);
  dialog->AddButton(Text(TextId::Close), kCloseResult, true, true);
  return dialog;
}

ShortcutListChoice ShowShortcutListDialog(NativeHandle owner, const KeyMap& keys, bool offerChange) {
  const int result =
      BuildShortcutListDialog(keys, offerChange)->RunDialog(owner, Text(TextId::KeyboardShortcuts));
  // Every result other than the change button's, however the dialog closed, means Close.
  return result == kChangeResult ? ShortcutListChoice::ChangeShortcuts : ShortcutListChoice::Close;
}

}  // namespace App
