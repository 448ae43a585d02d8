// HotkeyBox: taking chords from key presses, the clear strip, and its text-field look.

#include "widget/input/hotkey_box.h"

#include <algorithm>
#include <cmath>

#include "widget/control_paint.h"
#include "widget/events.h"
#include "widget/input/control_text.h"
#include "widget/input/virtual_keys.h"
#include "widget/theme.h"
#include "widget/toolkit_language.h"

namespace Quarlo::Widget::Input {
namespace {

// Masks away any other bits an event's modifiers carry.
constexpr uint8_t kModifierBits = Modifier::Shift | Modifier::Ctrl | Modifier::Alt | Modifier::Win;
// Modifiers that make a chord out of any key; Shift alone only selects a key's second symbol.
constexpr uint8_t kCommandModifiers = Modifier::Ctrl | Modifier::Alt | Modifier::Win;

constexpr float kUnboundedWidth = 200;
constexpr float kClearButtonWidth = 28;
constexpr float kClearGlyphSize = 10;
constexpr char32_t kClearGlyph = 0xE711;
constexpr float kClearHighlightInset = 4;
constexpr float kTextLeft = 10;
constexpr float kTextRightGap = 8;
constexpr const char* kHeldSuffix = " + ...";

// Keys that type a character: pressed alone they are swallowed so that they neither type nor act.
bool IsTypingKey(uint32_t key) {
  return (key >= Vk::Digit0 && key <= Vk::Z) || (key >= Vk::Oem1 && key <= Vk::Oem8);
}

}  // namespace

HotkeyBox::HotkeyBox() { role = Quarlo::Widget::Role::Edit; }

void HotkeyBox::SetChord(const HotkeyChord& chord) { Apply(chord, false); }

void HotkeyBox::Clear() { Apply(HotkeyChord{}, true); }

void HotkeyBox::SetPlaceholder(const std::string& text) {
  placeholder_ = text;
  InvalidateVisual();
}

std::string HotkeyBox::DisplayText() const {
  // Held modifiers come first, so pressing a modifier over a set chord shows the modifier names
  // and kHeldSuffix until a key completes the chord or the modifiers are released.
  if (heldModifiers_ != 0) return ModifiersText(heldModifiers_) + kHeldSuffix;
  if (!chord_.IsEmpty()) return HotkeyChord::Text(chord_);
  if (!placeholder_.empty()) return placeholder_;
  // This text depends on focus, which is why OnFocusChanged repaints.
  return ToolkitString(IsFocused() ? ToolkitText::ChordPrompt : ToolkitText::ChordNone);
}

Rect HotkeyBox::ClearButtonRect() const {
  // There is no strip while no chord is set or the box is disabled. Otherwise the strip is the
  // right kClearButtonWidth of the box, narrower only when the box itself is.
  if (chord_.IsEmpty() || !IsEnabledInTree()) return {};
  const Size size = ActualSize();
  const float width = std::min(kClearButtonWidth, size.width);
  return Rect{size.width - width, 0, width, size.height};
}

void HotkeyBox::Apply(HotkeyChord next, bool notifyChanged) {
  // An empty chord is replaced by the default one, so any empty chord compares equal to an empty
  // chord_.
  if (next.IsEmpty()) next = HotkeyChord{};
  // The held-modifier display ends even when the chord stays the same.
  if (heldModifiers_ != 0) {
    heldModifiers_ = 0;
    InvalidateVisual();
  }
  if (next == chord_) return;
  chord_ = next;
  InvalidateVisual();
  RaiseAutomationEvent(AutomationEvent::ValueChanged);
  if (notifyChanged && changed_) {
    // Copies, so that the handler may replace the callback or destroy the box.
    auto callback = changed_;
    const HotkeyChord taken = chord_;
    callback(taken);
  }
}

void HotkeyBox::SetHeldModifiers(uint8_t modifiers) {
  if (modifiers == heldModifiers_) return;
  heldModifiers_ = modifiers;
  InvalidateVisual();
}

bool HotkeyBox::Accepts(uint32_t key, uint8_t modifiers) const {
  // Without the requirement, or with Ctrl, Alt or Win held, any key is taken. Otherwise only the
  // listed keys are, so Shift+F5 is taken but Shift+A is not.
  if (!requireModifier_ || (modifiers & kCommandModifiers) != 0) return true;
  return key == Vk::Pause || key == Vk::PrintScreen || key == Vk::ScrollLock ||
         (key >= Vk::F1 && key <= Vk::F24);
}

bool HotkeyBox::IsFocusable() const { return true; }
std::string HotkeyBox::ValueText() const { return DisplayText(); }
std::string HotkeyBox::AcceleratorKey() const { return HotkeyChord::Text(chord_); }
bool HotkeyBox::IsReadOnly() const { return true; }
const char* HotkeyBox::ClassName() const { return "HotkeyBox"; }
bool HotkeyBox::WantsSystemKeys() const { return true; }

bool HotkeyBox::OnKeyDown(const KeyEvent& event) {
  const uint8_t modifiers = event.modifiers & kModifierBits;
  // The pressed modifier's own bit is added in case the event's modifiers lack it. A modifier key
  // alone never completes a chord.
  if (const uint8_t own = Vk::ModifierOfKey(event.key)) {
    SetHeldModifiers(modifiers | own);
    return true;
  }
  // Only the unmodified keys clear; Ctrl+Delete or Shift+Backspace can be taken as chords.
  if ((event.key == Vk::Backspace || event.key == Vk::Delete) && modifiers == 0) {
    Clear();
    return true;
  }
  const bool command = (modifiers & kCommandModifiers) != 0;
  // These keys are returned unhandled so the dialog gets them, unless Ctrl, Alt or Win makes them
  // a chord; Shift+Enter also passes.
  if ((event.key == Vk::Enter || event.key == Vk::Escape || event.key == Vk::Space) && !command) return false;
  // Auto-repeat is swallowed, so a held key is not taken again.
  if (event.repeat) return true;
  // Records the press so that the matching release in OnKeyUp is ignored.
  if (event.key == Vk::PrintScreen) printScreenPressed_ = true;
  if (event.key != 0 && Accepts(event.key, modifiers)) {
    Apply(HotkeyChord{modifiers, event.key}, true);
    return true;
  }
  // A key that is not taken is swallowed if it would type a character and passed on otherwise.
  // With the default requirement, keys such as Tab reach the rest of the window.
  return IsTypingKey(event.key);
}

bool HotkeyBox::OnKeyUp(const KeyEvent& event) {
  const uint8_t modifiers = event.modifiers & kModifierBits;
  if (const uint8_t own = Vk::ModifierOfKey(event.key)) {
    // Removes the released modifier; once none are held, the box shows the chord again.
    SetHeldModifiers(modifiers & ~own);
    return true;
  }
  if (event.key != Vk::PrintScreen) return false;
  // The flag set by a press taken in OnKeyDown is cleared here. Without such a press, the release
  // itself is taken as the chord.
  if (printScreenPressed_) {
    printScreenPressed_ = false;
  } else {
    Apply(HotkeyChord{modifiers, event.key}, true);
  }
  return true;
}

bool HotkeyBox::OnPointerDown(const PointerEvent& event) {
  // Only a left press inside the strip arms the clear button; other presses are left unhandled.
  if (event.button != PointerButton::Left || !ClearButtonRect().Contains(event.position)) return false;
  clearArmed_ = true;
  InvalidateVisual();
  return true;
}

bool HotkeyBox::OnPointerUp(const PointerEvent& event) {
  if (!clearArmed_) return false;
  // While the button is armed, other buttons are consumed and leave it armed.
  if (event.button != PointerButton::Left) return true;
  clearArmed_ = false;
  InvalidateVisual();
  // The chord is cleared only if the release is still over the strip, so dragging off cancels.
  if (ClearButtonRect().Contains(event.position)) Clear();
  return true;
}

// Losing capture disarms the button without clearing the chord.
void HotkeyBox::OnCaptureLost() {
  if (!clearArmed_) return;
  clearArmed_ = false;
  InvalidateVisual();
}

void HotkeyBox::OnFocusChanged(bool focused) {
  // Held modifiers and the Print Screen flag are reset, so nothing pressed before the change
  // carries over. The repaint shows the empty-box text that depends on focus.
  heldModifiers_ = 0;
  printScreenPressed_ = false;
  InvalidateVisual();
  if (focusChanged_) {
    auto callback = focusChanged_;
    callback(focused);
  }
}

void HotkeyBox::OnVisualStateChanged() { InvalidateVisual(); }

void HotkeyBox::OnThemeChanged() { DropTextLayout(); }
void HotkeyBox::OnScaleChanged() { DropTextLayout(); }

// A layoutMaximum_ of -1 by -1 forces LayoutFor to rebuild, and a sizingWidth_ of -1 makes
// MeasureOverride measure again.
void HotkeyBox::DropTextLayout() {
  layout_ = TextLayout{};
  layoutMaximum_ = Size{-1, -1};
  sizingWidth_ = -1;
}

void HotkeyBox::SetSizingText(const std::string& text, float atLeast) {
  if (text == sizingText_ && atLeast == sizingAtLeast_) return;
  sizingText_ = text;
  sizingAtLeast_ = atLeast;
  sizingWidth_ = -1;
  InvalidateMeasure();
}

Size HotkeyBox::MeasureOverride(Size available) {
  const float height = GetTheme().controlHeight;
  if (sizingText_.empty())
    return Size{std::isinf(available.width) ? kUnboundedWidth : available.width, height};
  if (sizingWidth_ < 0) {
    const Size text = TextLayout::Measure(sizingText_, BodyTextStyle(GetTheme()), kUnbounded, TextOptions{});
    // For example, text 93.4 wide gives ceil(10 + 93.4 + 28) = 132, raised to atLeast if that is
    // larger. The result is then capped by the available width.
    sizingWidth_ = std::max(sizingAtLeast_, std::ceil(kTextLeft + text.width + kClearButtonWidth));
  }
  return Size{std::min(sizingWidth_, available.width), height};
}

const TextLayout& HotkeyBox::LayoutFor(const std::string& text, Size maximum) {
  // The layout is rebuilt only when the text or the size changes, so repaints with the same text
  // reuse it.
  if (text != layoutText_ || maximum != layoutMaximum_) {
    const TextStyle style = BodyTextStyle(GetTheme());
    TextOptions options;
    options.trimming = TextTrimming::CharacterEllipsis;
    layout_ = TextLayout::Create(text, style, maximum, options);
    layoutText_ = text;
    layoutMaximum_ = maximum;
  }
  return layout_;
}

void HotkeyBox::Paint(Canvas& canvas) {
  const Theme& theme = GetTheme();
  const Size size = ActualSize();
  const bool enabled = IsEnabledInTree();
  const bool focused = IsFocused() && enabled;
  PaintFieldFrame(canvas, theme, size, FieldState{enabled, focused, IsHovered(), false});

  const Rect clear = ClearButtonRect();
  // The text ends where the clear strip starts, or kTextRightGap before the edge. In a box 200
  // wide that is 172 with a chord and 192 without one.
  const float textRight = (clear.width > 0 ? clear.x : size.width - kTextRightGap);
  const Rect content{kTextLeft, 0, std::max(textRight - kTextLeft, 0.0f), size.height};
  const bool showsChord = heldModifiers_ != 0 || !chord_.IsEmpty();
  // The placeholder and the empty-box text use the secondary colour; held modifiers or a chord use
  // the primary one.
  const Color textColour = theme.Get(!enabled     ? ThemeColor::TextDisabled
                                     : showsChord ? ThemeColor::TextPrimary
                                                  : ThemeColor::TextSecondary);
  const TextLayout& text = LayoutFor(DisplayText(), Size{content.width, size.height});
  if (text && content.width > 0) {
    canvas.PushClip(content);
    // The text is centred vertically, floored to a whole pixel, and clipped to the content, so
    // trimmed text never runs under the strip.
    const float top = std::floor((size.height - text.Metrics().height) * 0.5f);
    canvas.DrawText(text, Point{content.x, top}, textColour);
    canvas.PopClip();
  }
  if (clear.width > 0) PaintClearButton(canvas, theme);
}

void HotkeyBox::PaintClearButton(Canvas& canvas, const Theme& theme) {
  const Rect strip = ClearButtonRect();
  if (clearArmed_) {
    // While the button is armed, a pressed fill is drawn inset by kClearHighlightInset, clamped at
    // zero for a very small box.
    const Rect pressed{strip.x + kClearHighlightInset, strip.y + kClearHighlightInset,
                       std::max(strip.width - 2 * kClearHighlightInset, 0.0f),
                       std::max(strip.height - 2 * kClearHighlightInset, 0.0f)};
    canvas.FillRoundedRect(pressed, theme.cornerRadius, theme.Get(ThemeColor::SubtleFillPressed));
  }
  canvas.DrawIcon(kClearGlyph, strip, kClearGlyphSize, theme.Get(ThemeColor::TextSecondary));
}

// The focus ring is drawn in the overlay pass, after the content.
void HotkeyBox::PaintOverlay(Canvas& canvas) { PaintFocusRing(canvas, *this); }

}  // namespace Quarlo::Widget::Input
