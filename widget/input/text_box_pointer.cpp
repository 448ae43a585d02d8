// TextBox: the pointer (caret placement, drag and double-click selection, the reveal button), the wheel,
// and the edit menu.

#include <algorithm>

#include "widget/events.h"
#include "widget/input/text_box.h"
#include "widget/toolkit_language.h"
#include "widget/window.h"

namespace Quarlo::Widget::Input {
namespace {

// The lines scrolled per unit of the wheel's deltaY.
constexpr float kWheelLines = 3;

}  // namespace

bool TextBox::OnPointerDown(const PointerEvent& event) {
  // A left press on the reveal button shows the password for as long as it is held; capturing the
  // pointer lets a release anywhere hide it again.
  if (event.button == PointerButton::Left && ShowsRevealButton() &&
      RevealButtonRect().Contains(event.position)) {
    revealPressed_ = true;
    SetRevealed(true);
    CapturePointer();
    return true;
  }
  if (event.button == PointerButton::Left) {
    // The field takes focus and commits any composition before the caret moves.
    Focus(FocusReason::Pointer);
    CommitComposition();
    const size_t position = HitPosition(event.position);
    // A double click selects the word and starts no drag; every other click count, a third click
    // included, places the caret and starts a drag selection.
    if (event.clicks == 2) {
      const auto [first, last] = model_.WordAt(position);
      Apply(model_.Select(first, last));
    } else {
      // Shift extends the selection from its anchor to the clicked point.
      Apply(model_.MoveTo(position, (event.modifiers & Modifier::Shift) != 0));
      selectingWithPointer_ = true;
      CapturePointer();
    }
    return true;
  }
  if (event.button == PointerButton::Right) {
    Focus(FocusReason::Pointer);
    const size_t position = HitPosition(event.position);
    // Both ends of the selection count as inside, so a right click there keeps the selection for
    // the edit menu to act on.
    const bool insideSelection =
        model_.HasSelection() && position >= model_.SelectionStart() && position <= model_.SelectionEnd();
    if (!insideSelection) {
      CommitComposition();
      // A right click outside the selection moves the caret there, collapsing any selection.
      Apply(model_.MoveTo(position, false));
    }
    // The menu opens on release, and only when the press landed in this field.
    rightPressed_ = true;
    return true;
  }
  return false;
}

bool TextBox::OnPointerMove(const PointerEvent& event) {
  // IsPressed guards against a drag going on after a release that never arrived.
  if (!selectingWithPointer_ || !IsPressed()) return false;
  Apply(model_.MoveTo(HitPosition(event.position), true));
  return true;
}

bool TextBox::OnPointerUp(const PointerEvent& event) {
  if (event.button == PointerButton::Left) {
    // Capture is released on every left release, but the release is reported handled only when a
    // reveal or a drag was under way.
    const bool handled = revealPressed_ || selectingWithPointer_;
    if (revealPressed_) SetRevealed(false);
    revealPressed_ = false;
    selectingWithPointer_ = false;
    ReleasePointerCapture();
    return handled;
  }
  if (event.button == PointerButton::Right && rightPressed_) {
    rightPressed_ = false;
    ShowContextMenu(event.position, false);
    return true;
  }
  return false;
}

void TextBox::OnCaptureLost() {
  selectingWithPointer_ = false;
  // Losing capture ends a drag and masks the password again, so the reveal cannot stay on.
  if (revealPressed_) SetRevealed(false);
  revealPressed_ = false;
}

bool TextBox::OnWheel(const WheelEvent& event) {
  if (!multiLine_) return false;
  const TextLayout& layout = Layout();
  if (!layout) return false;
  const int lines = std::max(layout.LineCount(), 1);
  // The layout's average line height, at least 1 px, sets the step.
  const float lineHeight = std::max(layout.Metrics().height / static_cast<float>(lines), 1.0f);
  // The scroll limit is 0 when all the text fits.
  const float limit = std::max(layout.Metrics().height - ContentRect().height, 0.0f);
  // A positive deltaY scrolls toward the start: with 20 px lines one unit moves 60 px, clamped to
  // between 0 and the limit.
  const float next = std::clamp(scrollY_ - event.deltaY * kWheelLines * lineHeight, 0.0f, limit);
  // At either end the wheel goes unhandled.
  if (next == scrollY_) return false;
  scrollY_ = next;
  InvalidateVisual();
  return true;
}

// --- The edit menu ---

std::vector<MenuItem> TextBox::EditMenuItems() const {
  const bool writable = !model_.readOnly;
  const bool selection = model_.HasSelection();
  // A masked field disables Cut and Copy, so its text is not copied out; Delete stays on.
  const bool visible = !model_.masked;
  auto item = [](EditCommand command, ToolkitText text, const char* accelerator, bool enabled) {
    MenuItem entry = MenuItem::Command(static_cast<int32_t>(command), ToolkitString(text), accelerator);
    entry.enabled = enabled;
    return entry;
  };
  return {
      item(EditCommand::Undo, ToolkitText::Undo, "Ctrl+Z", model_.CanUndo() && writable),
      MenuItem::Separator(),
      item(EditCommand::Cut, ToolkitText::Cut, "Ctrl+X", visible && selection && writable),
      item(EditCommand::Copy, ToolkitText::Copy, "Ctrl+C", visible && selection),
      item(EditCommand::Paste, ToolkitText::Paste, "Ctrl+V", writable),
      item(EditCommand::Delete, ToolkitText::Delete, "Del", selection && writable),
      MenuItem::Separator(),
      item(EditCommand::SelectAll, ToolkitText::SelectAll, "Ctrl+A", !model_.Text().empty()),
  };
}

void TextBox::RunEditCommand(EditCommand command) {
  switch (command) {
    case EditCommand::Undo:
      Undo();
      break;
    case EditCommand::Cut:
      Cut();
      break;
    case EditCommand::Copy:
      Copy();
      break;
    case EditCommand::Paste:
      Paste();
      break;
    case EditCommand::Delete:
      // Delete commits any composition, then removes the selection as an edit of kind Delete.
      CommitComposition();
      Apply(model_.DeleteSelection(Models::EditKind::Delete, NowMs()));
      break;
    case EditCommand::SelectAll:
      SelectAll();
      break;
  }
}

void TextBox::ShowContextMenu(Point local, bool fromKeyboard) {
  auto* window = dynamic_cast<Window*>(GetHost());
  // The menu opens only when enabled and when the host is a Window.
  if (!contextMenuEnabled || !window) return;
  // The menu is kept and reused, but its items are rebuilt on each opening, so their enabled
  // states match the field at that moment.
  if (!editMenu_) editMenu_ = std::make_unique<ContextMenu>();
  editMenu_->items = EditMenuItems();
  editMenu_->onInvoked = [this](const MenuItem& item) { RunEditCommand(static_cast<EditCommand>(item.id)); };
  // The local point becomes a screen point, cut to whole pixels.
  const Rect screen = RectToScreen(Rect{local.x, local.y, 0, 0});
  editMenu_->ShowAt(*window, static_cast<int>(screen.x), static_cast<int>(screen.y), fromKeyboard);
}

bool TextBox::IsEditMenuOpen() const { return editMenu_ && editMenu_->IsOpen(); }

}  // namespace Quarlo::Widget::Input
