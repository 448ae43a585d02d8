// CheckBox: the state cycle and the box with its check mark or indeterminate bar.

#include "widget/input/check_box.h"

#include "widget/canvas.h"
#include "widget/control_paint.h"
#include "widget/theme.h"

namespace Quarlo::Widget::Input {
namespace {

constexpr char32_t kCheckMarkGlyph = 0xE73E;
constexpr float kCheckMarkSize = 12;
// The indeterminate bar inside the box.
constexpr Rect kIndeterminateBar{6, 9, 8, 2};
constexpr float kIndeterminateRadius = 1;

}  // namespace

CheckBox::CheckBox(const std::string& text) : ChoiceButton(text, Role::CheckBox) {}

// Setting the current state again does nothing, so no callback or automation event fires. The
// callback is copied before the call, so it may replace onStateChanged while running.
void CheckBox::SetState(CheckState state) {
  if (state == state_) return;
  state_ = state;
  ShowToggleState();
  if (onStateChanged) {
    auto callback = onStateChanged;
    callback(state);
  }
}

// Disabled check boxes ignore pushes. The default branch covers Indeterminate, which goes to
// Unchecked even when threeState is off, a case that arises only when Indeterminate was set from
// code.
void CheckBox::Click() {
  if (!IsEnabledInTree()) return;
  switch (state_) {
    case CheckState::Unchecked:
      SetState(CheckState::Checked);
      break;
    case CheckState::Checked:
      SetState(threeState ? CheckState::Indeterminate : CheckState::Unchecked);
      break;
    default:
      SetState(CheckState::Unchecked);
      break;
  }
}

Quarlo::Widget::ToggleState CheckBox::ToggleState() const {
  switch (state_) {
    case CheckState::Checked:
      return ToggleState::On;
    case CheckState::Indeterminate:
      return ToggleState::Indeterminate;
    default:
      return ToggleState::Off;
  }
}

const char* CheckBox::ClassName() const { return "CheckBox"; }
// Indeterminate counts as on, so it gets the accent colours that ChoiceButton::ColorTargets gives
// checked boxes.
bool CheckBox::IsOn() const { return state_ != CheckState::Unchecked; }

void CheckBox::Paint(Canvas& canvas) {
  const Theme& theme = GetTheme();
  const ControlColors colors = CurrentColors();
  const Rect box = BoxRect();
  canvas.FillRoundedRect(box, theme.cornerRadius, colors.background);
  if (IsVisibleBorder(colors.border)) {
    canvas.StrokeRoundedRect(box, theme.cornerRadius, colors.border, HairlineWidth(canvas.Scale()));
  }
  if (state_ == CheckState::Checked) {
    canvas.DrawIcon(kCheckMarkGlyph, box, kCheckMarkSize, colors.foreground);
  } else if (state_ == CheckState::Indeterminate) {
    // The bar is offset from the box's corner. A box at (0, 6) puts the bar at (6, 15), 8 by 2.
    const Rect bar{box.x + kIndeterminateBar.x, box.y + kIndeterminateBar.y, kIndeterminateBar.width,
                   kIndeterminateBar.height};
    canvas.FillRoundedRect(bar, kIndeterminateRadius, colors.foreground);
  }
  PaintText(canvas);
}

}  // namespace Quarlo::Widget::Input
