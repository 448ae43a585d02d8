// RadioButton: group membership, exclusive checking, arrow-key moves and the round box with its dot.

#include "widget/input/radio_button.h"

#include <algorithm>
#include <memory>

#include "widget/canvas.h"
#include "widget/control_paint.h"
#include "widget/events.h"
#include "widget/input/virtual_keys.h"
#include "widget/theme.h"

namespace Quarlo::Widget::Input {
namespace {

// Target dot radii for a checked button: 5 at rest, 6 while hovered and 4 while pressed.
// RefreshColors aims an unchecked button at 0, so the dot grows in on check and shrinks away on
// uncheck.
constexpr float kDotRadius = 5;
constexpr float kHoveredDotRadius = 6;
constexpr float kPressedDotRadius = 4;
// A dot this small is not drawn (the end of a fade-out).
constexpr float kSmallestDot = 0.05f;

// Runs f on each still living widget a list of links names.
template <typename F>
void ForEachLiving(const std::vector<std::shared_ptr<Detail::WidgetLink>>& links, F f) {
  for (const auto& link : links) {
    // A link whose widget pointer has become null is skipped. The static_cast holds only because
    // every link passed in was taken from a RadioButton.
    if (link->widget != nullptr) f(static_cast<RadioButton*>(link->widget));
  }
}

}  // namespace

RadioButton::RadioButton(const std::string& text, const std::string& groupName)
    : ChoiceButton(text, Role::RadioButton), groupName_(groupName) {}

std::vector<RadioButton*> RadioButton::Group() const {
  // A button without a parent forms a group of one, so checking it unchecks nothing.
  if (Parent() == nullptr) return {const_cast<RadioButton*>(this)};
  std::vector<RadioButton*> group;
  // Members are collected in the parent's child order, and this button always matches its own
  // name. Neighbour and IsTabStop rely on that order.
  for (const auto& child : Parent()->Children()) {
    auto* member = dynamic_cast<RadioButton*>(child.get());
    if (member != nullptr && member->groupName_ == groupName_) group.push_back(member);
  }
  return group;
}

void RadioButton::SetChecked(bool value) {
  // Setting the state a button already has does nothing, so no callback or automation event fires
  // twice.
  if (value == checked_) return;
  if (value) {
    // Callbacks may rebuild the page, so the members are held by weak links.
    std::vector<std::shared_ptr<Detail::WidgetLink>> others;
    for (RadioButton* member : Group()) {
      if (member != this && member->checked_) others.push_back(member->Link());
    }
    const std::shared_ptr<Detail::WidgetLink> self = Link();
    // checked_ is set before the others are unchecked. If one of their callbacks checks this
    // button again, that call stops at the equality test instead of recursing.
    checked_ = true;
    ForEachLiving(others, [](RadioButton* member) { member->ApplyChecked(false); });
    // An unchecked member's callback may have destroyed this button. In that case nothing more
    // runs on it.
    if (self->widget == nullptr) return;
  }
  // Unchecking reaches here directly and touches no other member, so the group can be left with
  // nothing checked.
  ApplyChecked(value);
}

void RadioButton::ApplyChecked(bool value) {
  checked_ = value;
  ShowToggleState();
  if (value) RaiseAutomationEvent(AutomationEvent::ElementSelected);
  if (onCheckedChanged) {
    // The callback is copied first, so it survives if it reassigns onCheckedChanged while running.
    auto callback = onCheckedChanged;
    callback(value);
  }
}

void RadioButton::Click() {
  // A click on a button disabled in its tree leaves the group unchanged.
  if (IsEnabledInTree()) SetChecked(true);
}

bool RadioButton::IsTabStop() const {
  if (!tabStop) return false;
  // Tab enters at the checked member. When none is checked, it enters at the first member that can
  // take focus. For example, with A, B, C unchecked and A unable to take focus, only B is a tab
  // stop.
  if (checked_) return true;
  const std::vector<RadioButton*> group = Group();
  if (std::any_of(group.begin(), group.end(), [](const RadioButton* m) { return m->checked_; })) return false;
  const auto first =
      std::find_if(group.begin(), group.end(), [](const RadioButton* m) { return m->CanTakeFocus(); });
  return first != group.end() && *first == this;
}

bool RadioButton::IsSelected() const { return checked_; }
Quarlo::Widget::ToggleState RadioButton::ToggleState() const {
  return checked_ ? ToggleState::On : ToggleState::Off;
}
const char* RadioButton::ClassName() const { return "RadioButton"; }
bool RadioButton::IsOn() const { return checked_; }

RadioButton* RadioButton::Neighbour(int step) const {
  const std::vector<RadioButton*> group = Group();
  const auto n = static_cast<int>(group.size());
  const int at = static_cast<int>(std::find(group.begin(), group.end(), this) - group.begin());
  for (int i = 1; i < n; ++i) {
    // The double modulo wraps negative indices. For n = 3, at = 0, step = -1 and i = 1, this gives
    // ((-1 % 3) + 3) % 3 = 2, the last member. Members that cannot take focus are skipped, and the
    // result is null when no other can.
    RadioButton* candidate = group[static_cast<size_t>(((at + step * i) % n + n) % n)];
    if (candidate->CanTakeFocus()) return candidate;
  }
  return nullptr;
}

bool RadioButton::OnKeyDown(const KeyEvent& event) {
  const bool back = event.key == Vk::Left || event.key == Vk::Up;
  const bool forward = event.key == Vk::Right || event.key == Vk::Down;
  // Any modifier, or a key other than the four arrows, is left to the base button.
  if (event.modifiers != 0 || (!back && !forward)) return ButtonBase::OnKeyDown(event);
  if (RadioButton* next = Neighbour(back ? -1 : 1)) {
    const std::shared_ptr<Detail::WidgetLink> target = next->Link();
    // Focusing can run handlers that destroy the neighbour, so its link is taken first and checked
    // before SetChecked. The arrow key is consumed even when no neighbour exists.
    next->Focus(FocusReason::Keyboard);
    if (target->widget != nullptr) next->SetChecked(true);
  }
  return true;
}

void RadioButton::RefreshColors(bool animate) {
  ChoiceButton::RefreshColors(animate);
  float target = 0;
  // Pressed wins over hovered.
  if (checked_) target = IsPressed() ? kPressedDotRadius : IsHovered() ? kHoveredDotRadius : kDotRadius;
  // Without animation the dot jumps to its target in zero seconds.
  dotRadius_.AnimateTo(target, animate ? GetTheme().transitionSeconds : 0, Easing::EaseOutCubic);
}

void RadioButton::Paint(Canvas& canvas) {
  const ControlColors colors = CurrentColors();
  const Rect box = BoxRect();
  const Point centre{box.x + box.width * 0.5f, box.y + box.height * 0.5f};
  // The box width gives the radius for both axes, so the box is drawn as a circle.
  const float radius = box.width * 0.5f;
  canvas.FillEllipse(centre, radius, radius, colors.background);
  if (IsVisibleBorder(colors.border)) {
    canvas.StrokeEllipse(centre, radius, radius, colors.border, HairlineWidth(canvas.Scale()));
  }
  // Once a fading dot is under kSmallestDot, it is not drawn at all.
  if (DotRadius() > kSmallestDot) canvas.FillEllipse(centre, DotRadius(), DotRadius(), colors.foreground);
  PaintText(canvas);
}

}  // namespace Quarlo::Widget::Input
