// TextBox: keys and typed characters, with the caret moves across lines of a multi-line field.

#include <algorithm>
#include <cmath>

#include "widget/events.h"
#include "widget/input/text_box.h"
#include "widget/input/text_line_breaks.h"
#include "widget/input/virtual_keys.h"

namespace Quarlo::Widget::Input {
namespace {

// The key an input method reports while it takes a key press for itself.
constexpr uint32_t kProcessKey = 229;
// Function keys and letter keys are taken to run in order from Vk::F1 and Vk::A, so F10 is nine
// past F1, and C, V, X and Y are 2, 21, 23 and 24 past A.
constexpr uint32_t kF10 = Vk::F1 + 9;
constexpr uint32_t kKeyC = Vk::A + 2;
constexpr uint32_t kKeyV = Vk::A + 21;
constexpr uint32_t kKeyX = Vk::A + 23;
constexpr uint32_t kKeyY = Vk::A + 24;
// Hit tests far left and right of a line find its two ends.
constexpr float kFarAway = 1e6f;

bool Has(const KeyEvent& event, uint8_t modifier) { return (event.modifiers & modifier) != 0; }

}  // namespace

bool TextBox::OnChar(const CharEvent& event) {
  const char32_t c = event.codePoint;
  // System characters, control characters below U+0020 and DEL are left unhandled; editing keys
  // such as Backspace and Enter are dealt with in OnKeyDown.
  if (event.system || c < 0x20 || c == 0x7F) return false;
  // A read-only field still reports the character handled, so it is swallowed without changing the
  // text.
  if (model_.readOnly) return true;
  // Only characters up to U+FFFF reach the filter; higher code points are typed unfiltered. A
  // rejected character is also reported handled.
  if (c <= 0xFFFF && charFilter && !charFilter(c)) return true;
  // An open composition is committed first, so the typed character follows the composed text as
  // ordinary input.
  CommitComposition();
  Apply(model_.TypeCharacter(c, NowMs()));
  return true;
}

bool TextBox::OnKeyDown(const KeyEvent& event) {
  // The input method keeps these key presses for itself, so the field does not act on them.
  if (event.key == kProcessKey) return false;
  if (event.key == Vk::CapsLock) {
    // Caps Lock only repaints, and only a masked field showing the hint, so the hint follows the
    // key; the key itself is never consumed.
    if (model_.masked && capsLockWarning) InvalidateVisual();
    return false;
  }
  // Alt with another key is left unhandled, but Ctrl+Alt combinations still go on to the handlers
  // below.
  if (Has(event, Modifier::Alt) && !Has(event, Modifier::Ctrl)) return false;
  // Navigation keys are tried first, then editing keys; Ctrl shortcuts only when neither took the
  // key.
  if (NavigationKey(event) || EditingKey(event)) return true;
  return Has(event, Modifier::Ctrl) && CtrlKey(event);
}

void TextBox::MoveCaret(size_t position, bool extend) {
  // The composition is committed before the caret leaves it, so the composed text stays where it
  // was typed.
  CommitComposition();
  Apply(model_.MoveTo(position, extend));
}

bool TextBox::NavigationKey(const KeyEvent& event) {
  const bool ctrl = Has(event, Modifier::Ctrl);
  const bool shift = Has(event, Modifier::Shift);
  // Home, End and the vertical keys work per line only in a multi-line field without Ctrl;
  // Ctrl+Home and Ctrl+End go to the ends of the whole text.
  const bool lines = multiLine_ && !ctrl;
  const size_t caret = model_.Caret();
  switch (event.key) {
    case Vk::Left:
      // Without Shift, Left collapses a selection to its start instead of stepping from the caret;
      // with Shift it extends from the caret, by word when Ctrl is held.
      if (!shift && model_.HasSelection()) {
        MoveCaret(model_.SelectionStart(), false);
      } else {
        MoveCaret(ctrl ? model_.PreviousWordMove(caret) : model_.PreviousCharacter(caret), shift);
      }
      return true;
    case Vk::Right:
      // Without Shift, Right collapses a selection to its end instead of stepping from the caret.
      if (!shift && model_.HasSelection()) {
        MoveCaret(model_.SelectionEnd(), false);
      } else {
        MoveCaret(ctrl ? model_.NextWordMove(caret) : model_.NextCharacter(caret), shift);
      }
      return true;
    case Vk::Home:
      MoveCaret(lines ? LineEdge(false) : 0, shift);
      return true;
    case Vk::End:
      MoveCaret(lines ? LineEdge(true) : model_.Text().size(), shift);
      return true;
    case Vk::Up:
    case Vk::Down:
    case Vk::PageUp:
    case Vk::PageDown: {
      // In a single-line field, or with Ctrl, these keys go unhandled.
      if (!lines) return false;
      // Page keys move by PageLines, the visible lines less one.
      const int count = event.key == Vk::Up || event.key == Vk::Down ? 1 : PageLines();
      const int direction = event.key == Vk::Up || event.key == Vk::PageUp ? -1 : 1;
      CommitComposition();
      // verticalMove_ is true only for the length of this one move; the composition is committed
      // first, so VerticalTarget starts from the committed caret.
      verticalMove_ = true;
      MoveCaret(VerticalTarget(count * direction), shift);
      verticalMove_ = false;
      return true;
    }
    default:
      return false;
  }
}

bool TextBox::EditingKey(const KeyEvent& event) {
  const bool ctrl = Has(event, Modifier::Ctrl);
  const bool shift = Has(event, Modifier::Shift);
  switch (event.key) {
    case Vk::Backspace:
      // Backspace is consumed even in a read-only field, where it does nothing.
      if (!model_.readOnly) {
        CommitComposition();
        Apply(model_.DeleteBackward(ctrl, NowMs()));
      }
      return true;
    case Vk::Delete:
      // Shift+Delete cuts; Ctrl+Shift+Delete falls to the deleting branch instead.
      if (shift && !ctrl) {
        Cut();
      } else if (!model_.readOnly) {
        CommitComposition();
        Apply(model_.DeleteForward(ctrl, NowMs()));
      }
      return true;
    case Vk::Enter:
      // A multi-line field inserts a line separator on Enter when acceptsReturn is set, and on
      // Shift+Enter even when it is not; Ctrl+Enter always goes on to submitting.
      if (multiLine_ && !ctrl && (acceptsReturn || shift)) {
        if (!model_.readOnly) {
          CommitComposition();
          Apply(model_.Insert(kLineSeparator, Models::EditKind::Other, NowMs()));
        }
        return true;
      }
      if (!onSubmit) return false;
      CommitComposition();
      // The callback is copied before the call, so a handler that replaces onSubmit does not
      // destroy the function that is running.
      if (auto callback = onSubmit) callback();
      return true;
    case Vk::Escape:
      // Escape is handled only while composing: it cancels the composition, and the input method
      // is then told to drop its own.
      if (!model_.IsComposing()) return false;
      Apply(model_.CancelComposition());
      ForgetImeComposition();
      return true;
    case Vk::Insert:
      // Ctrl+Insert copies and Shift+Insert pastes; with both held it only copies.
      if (ctrl) Copy();
      if (shift && !ctrl) Paste();
      return ctrl || shift;
    case Vk::Applications:
      // The menu opens under the caret's left edge with its first item highlighted.
      ShowContextMenu(Point{CaretRect().x, CaretRect().Bottom()}, true);
      return true;
    case kF10:
      if (!shift || ctrl) return false;
      ShowContextMenu(Point{CaretRect().x, CaretRect().Bottom()}, true);
      return true;
    default:
      return false;
  }
}

bool TextBox::CtrlKey(const KeyEvent& event) {
  const bool shift = Has(event, Modifier::Shift);
  switch (event.key) {
    case Vk::A:
      SelectAll();
      return true;
    case kKeyC:
      Copy();
      return true;
    case kKeyV:
      Paste();
      return true;
    case kKeyX:
      Cut();
      return true;
    case kKeyY:
      Redo();
      return true;
    // Ctrl+Shift+Z redoes, like Ctrl+Y.
    case Vk::Z:
      if (shift) {
        Redo();
      } else {
        Undo();
      }
      return true;
    default:
      return false;
  }
}

int TextBox::PageLines() {
  const TextLayout& layout = Layout();
  const int count = std::max(layout ? layout.LineCount() : 1, 1);
  // The line height is the layout's average: 120 px over 6 lines gives 20 px, so a 90 px content
  // area shows 4 lines and a page moves 3, keeping one line of overlap.
  const float lineHeight = layout ? layout.Metrics().height / static_cast<float>(count) : 0;
  if (lineHeight <= 0) return 1;
  const int visible = static_cast<int>(ContentRect().height / lineHeight);
  return std::max(visible - 1, 1);
}

// The caret's target a number of lines up (negative) or down, keeping the column of the last horizontal
// move.
size_t TextBox::VerticalTarget(int lines) {
  const TextLayout& layout = Layout();
  if (!layout) return model_.Caret();
  const TextLayout::CaretHit hit = CaretHit();
  // A negative desiredX_ means no column is kept yet, so the first vertical move records the
  // caret's x.
  if (desiredX_ < 0) desiredX_ = hit.point.x;
  const float height = hit.lineHeight > 0 ? hit.lineHeight : layout.Metrics().height;
  // The aim is the middle of the target line: a caret top at 40 with 20 px lines and one line up
  // gives 40 + 10 - 20 = 30, inside the line spanning 20 to 40.
  const float y = hit.point.y + height * 0.5f + static_cast<float>(lines) * height;
  // Moving above the first line lands at the start of the text.
  if (y < 0) return 0;
  // Moving below the last line lands at the end of the text.
  if (y > std::max(hit.point.y + height, layout.Metrics().height)) return model_.Text().size();
  const TextLayout::PointHit found = layout.HitTestPoint(Point{desiredX_, y});
  size_t position = model_.FromDisplay(found.position);
  const bool atBreak = model_.Text().compare(position, kLineSeparator.size(), kLineSeparator) == 0;
  // A trailing hit steps past the character it struck, except a line separator, since stepping
  // past it would put the caret on the next line.
  if (found.trailing && !atBreak) position = model_.NextCharacter(position);
  return position;
}

size_t TextBox::LineEdge(bool end) {
  const TextLayout& layout = Layout();
  if (!layout) return end ? model_.Text().size() : 0;
  const TextLayout::CaretHit hit = CaretHit();
  const float y = hit.point.y + hit.lineHeight * 0.5f;
  // Hit tests far left or right, at the middle of the caret's line, find that line's two ends.
  const TextLayout::PointHit found = layout.HitTestPoint(Point{end ? kFarAway : -kFarAway, y});
  size_t position = model_.FromDisplay(found.position);
  const bool atBreak = model_.Text().compare(position, kLineSeparator.size(), kLineSeparator) == 0;
  // At the end, the same separator rule as in VerticalTarget keeps the caret on its own line.
  if (end && found.trailing && !atBreak) position = model_.NextCharacter(position);
  return position;
}

}  // namespace Quarlo::Widget::Input
