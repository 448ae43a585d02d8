// Button and ToggleButton: what pushes them (pointer, Space, Enter, access key, accessibility), what a
// disabled one ignores, dialog results, the colours of every look and state in each theme, and their size.

#include "widget/input/button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_host.h"
#include "support/input_events.h"
#include "widget/input/virtual_keys.h"
#include "widget/stack.h"
#include "widget/theme.h"

namespace Quarlo::Widget::Input {
namespace {

using Testing::AltChar;
using Testing::FakeHost;
using Testing::Key;
using Testing::Pointer;

// A host that records the results modal loops were ended with.
class ModalHost : public FakeHost {
 public:
  // Records each result in ended and does not end any loop, so a test can tell whether a dialog
  // result was delivered, with which value and how many times.
  void EndModal(int result) override { ended.push_back(result); }
  std::vector<int> ended;
};

// One 120 × 32 button at the top left of a 300 × 200 window, counting its pushes; a second button below it
// takes the focus away when needed.
struct OneButton {
  ModalHost host;
  // Raw pointers into the tree that the host owns after SetRoot and AddChild took the unique_ptrs;
  // each stays usable only while its control is still in that tree.
  Stack* root;
  Button* button;
  Button* other;
  int clicks = 0;

  // The default argument builds a plain button; the colour test passes a ToggleButton instead and
  // gets the same placement and click counter.
  explicit OneButton(std::unique_ptr<Button> made = std::make_unique<Button>("Save &As")) {
    host.SetClientSize({300, 200});
    root = host.SetRoot(std::make_unique<Stack>(true, 0));
    // Start alignment on both axes pins the button to the window's top left, so the test points
    // such as (60, 16) fall inside its 120 × 32 box.
    root->SetHorizontalAlignment(Alignment::Start);
    root->SetVerticalAlignment(Alignment::Start);
    button = root->AddChild(std::move(made));
    button->SetWidth(120);
    // The handler captures this, so a OneButton must stay where it was built: a copied or moved
    // one would still count into the original object.
    button->onClick = [this] { ++clicks; };
    other = root->AddChild(std::make_unique<Button>("Other"));
    // Paints once so the tree is laid out before any test sends pointer events at fixed window
    // points.
    host.Paint();
  }
  // Lets every colour fade finish, then paints.
  Testing::RecordingCanvas Settle(float scale = 1) {
    // One second is taken to be longer than the theme's transitionSeconds, so CurrentColors
    // reaches its targets before the paint.
    host.Advance(1);
    return host.Paint(scale);
  }
};

// Every case builds a fresh OneButton and presses at (60, 16), so no capture or pressed state
// carries over from the case before.
TEST(Button, PointerPushNeedsLeftPressAndReleaseInside) {
  struct Case {
    const char* name;
    PointerButton button;
    std::vector<Point> moves;  // between press and release
    Point release;
    int clicks;
  };
  // The release point decides a push. A release at x = 120 misses because the 120-wide button
  // covers x 0 to 119, and "out and back in" still counts because the last point is inside.
  const Case cases[] = {
      {"release inside", PointerButton::Left, {}, {60, 16}, 1},
      {"release outside", PointerButton::Left, {}, {200, 16}, 0},
      {"release just past the right edge", PointerButton::Left, {}, {120, 16}, 0},
      {"out and back in", PointerButton::Left, {{200, 100}, {10, 10}}, {10, 10}, 1},
      {"right button", PointerButton::Right, {}, {60, 16}, 0},
  };
  for (const Case& c : cases) {
    OneButton b;
    b.host.PointerDown(Pointer({60, 16}, c.button));
    // The moves carry no button, as hover moves do while the press is held.
    for (Point p : c.moves) b.host.PointerMove(Pointer(p, PointerButton::None));
    b.host.PointerUp(Pointer(c.release, c.button));
    EXPECT_EQ(b.clicks, c.clicks) << c.name;
    // Capture is released after every case, whether or not it ended in a push.
    EXPECT_EQ(b.host.Captured(), nullptr) << c.name;
  }
}

// The press alone arms the button: it takes the capture and shows pressed, and the push waits for
// the release.
TEST(Button, LeftPressIsTakenAndCapturesThePointer) {
  OneButton b;
  b.host.PointerDown(Pointer({60, 16}));
  EXPECT_EQ(b.host.Captured(), b.button);
  EXPECT_TRUE(b.button->IsPressed());
  EXPECT_EQ(b.clicks, 0);
}

// Space pushes on its release and Enter on its press, so the counts go 0 after Space down, 1 after
// Space up, then 2 after Enter.
TEST(Button, SpacePushesOnReleaseAndEnterAtOnce) {
  OneButton b;
  ASSERT_TRUE(b.button->Focus(FocusReason::Keyboard));
  EXPECT_TRUE(b.host.KeyDown(Key(Vk::Space)));
  EXPECT_EQ(b.clicks, 0);
  EXPECT_TRUE(b.host.KeyUp(Key(Vk::Space)));
  EXPECT_EQ(b.clicks, 1);
  // A release without its press is not a push.
  EXPECT_FALSE(b.host.KeyUp(Key(Vk::Space)));
  EXPECT_EQ(b.clicks, 1);

  EXPECT_TRUE(b.host.KeyDown(Key(Vk::Enter)));
  EXPECT_EQ(b.clicks, 2);
  // The third argument marks the key as auto-repeated, as the message below says; the repeat is
  // still taken but adds no push.
  EXPECT_TRUE(b.button->OnKeyDown(Key(Vk::Enter, 0, true)));
  EXPECT_EQ(b.clicks, 2) << "a held Enter pushes once";
  // Shift alone does not make a chord, so Shift+Enter still pushes.
  EXPECT_TRUE(b.button->OnKeyDown(Key(Vk::Enter, Modifier::Shift)));
  EXPECT_EQ(b.clicks, 3);
}

TEST(Button, ChordsWithCtrlAltOrWinAreLeftToTheWindow) {
  OneButton b;
  // Every set here contains Ctrl, Alt or Win; both keys must then be left untaken, even when Shift
  // is in the set too.
  for (uint8_t modifiers :
       {Modifier::Ctrl, Modifier::Alt, Modifier::Win, uint8_t(Modifier::Ctrl | Modifier::Shift)}) {
    EXPECT_FALSE(b.button->OnKeyDown(Key(Vk::Enter, modifiers))) << int(modifiers);
    EXPECT_FALSE(b.button->OnKeyDown(Key(Vk::Space, modifiers))) << int(modifiers);
  }
  // No Space press was taken, so its release is not taken either.
  EXPECT_FALSE(b.button->OnKeyUp(Key(Vk::Space)));
  EXPECT_EQ(b.clicks, 0);
}

TEST(Button, LosingCaptureForgetsAPendingSpace) {
  OneButton b;
  ASSERT_TRUE(b.button->Focus(FocusReason::Keyboard));
  b.host.KeyDown(Key(Vk::Space));
  // Losing the capture disarms the pending Space, so the release that follows pushes nothing.
  b.button->OnCaptureLost();
  b.host.KeyUp(Key(Vk::Space));
  EXPECT_EQ(b.clicks, 0);
}

TEST(Button, DisabledButtonIgnoresEveryPush) {
  OneButton b;
  b.button->dialogResult = 1;
  // Only the parent stack is disabled, and the button still ignores every push, so a parent's
  // disabled state reaches its children.
  b.root->SetEnabled(false);
  b.host.PointerDown(Pointer({60, 16}));
  b.host.PointerUp(Pointer({60, 16}));
  b.button->OnKeyDown(Key(Vk::Space));
  b.button->OnKeyUp(Key(Vk::Space));
  b.button->OnKeyDown(Key(Vk::Enter));
  EXPECT_FALSE(b.button->Invoke());
  // Click() from code is ignored as well, and the dialog result set above is never sent to the
  // host.
  b.button->Click();
  EXPECT_FALSE(b.host.Char(AltChar('a')));
  EXPECT_EQ(b.clicks, 0);
  EXPECT_TRUE(b.host.ended.empty());
}

TEST(Button, AccessKeyFocusesFromTheKeyboardAndPushes) {
  OneButton b;
  // The ampersand marks A as the access key and is dropped from the text that is shown.
  EXPECT_EQ(b.button->DisplayText(), "Save As");
  EXPECT_EQ(b.button->AccessKey(), u'A');
  // Alt with a lowercase 'a' matches the key A, and the push also gives the button keyboard focus
  // with its focus visual shown.
  EXPECT_TRUE(b.host.Char(AltChar('a')));
  EXPECT_EQ(b.clicks, 1);
  EXPECT_EQ(b.host.Focused(), b.button);
  EXPECT_TRUE(b.button->IsFocusVisualShown());
}

TEST(Button, InvokePushesAndReports) {
  OneButton b;
  // Invoke is the accessibility push; it returns true and runs onClick like any other push.
  EXPECT_TRUE(b.button->Invoke());
  EXPECT_EQ(b.clicks, 1);
  EXPECT_TRUE(b.button->SupportsInvoke());
  EXPECT_EQ(b.button->Role(), Role::Button);
  // The accessible name defaults to the text that is shown, without the ampersand, until
  // SetAccessibleName overrides it.
  EXPECT_EQ(b.button->AccessibleName(), "Save As");
  b.button->SetAccessibleName("Save a copy");
  EXPECT_EQ(b.button->AccessibleName(), "Save a copy");
}

TEST(Button, DialogResultEndsTheModalLoopAfterOnClick) {
  OneButton b;
  std::vector<std::string> order;
  b.button->dialogResult = 1;
  // Records whether EndModal had already run when the handler was called; the expected log shows
  // onClick runs first and EndModal(1) after it.
  b.button->onClick = [&] { order.push_back(b.host.ended.empty() ? "click before end" : "click after end"); };
  b.button->Invoke();
  EXPECT_EQ(order, (std::vector<std::string>{"click before end"}));
  EXPECT_EQ(b.host.ended, (std::vector<int>{1}));
}

TEST(Button, HandlerMayReplaceItselfOrDestroyTheButton) {
  OneButton b;
  int second = 0;
  // The first push swaps in a new handler while the old one is running; the second push runs only
  // the new one, so second ends at 1.
  b.button->onClick = [&] { b.button->onClick = [&] { ++second; }; };
  b.button->Invoke();
  b.button->Invoke();
  EXPECT_EQ(second, 1);

  // A handler that closes the page: the button is gone before its dialog result would be used.
  b.button->dialogResult = 3;
  // After RemoveChild the test no longer uses b.button; only the other button remains under root,
  // which makes the expected child count 1.
  b.button->onClick = [&] { b.root->RemoveChild(b.button); };
  b.host.PointerDown(Pointer({60, 16}));
  b.host.PointerUp(Pointer({60, 16}));
  EXPECT_TRUE(b.host.ended.empty());
  EXPECT_EQ(b.root->Children().size(), 1u);
}

TEST(Button, SetTextParsesTheKeyAndTellsAccessibility) {
  OneButton b;
  // A doubled ampersand stands for a literal one, so the text has no access key and AccessKey()
  // returns 0.
  b.button->SetText("Fish && Chips");
  EXPECT_EQ(b.button->DisplayText(), "Fish & Chips");
  EXPECT_EQ(b.button->AccessKey(), 0);
  // A new text sends one NameChanged event and makes the measured size stale.
  EXPECT_EQ(b.host.CountEvents(AutomationEvent::NameChanged, b.button), 1);
  EXPECT_FALSE(b.button->IsMeasureValid());
}

enum class State { Normal, Hovered, Pressed, Disabled };

// Puts the button of b into a state through the host, as the pointer would.
void Enter(OneButton& b, State state) {
  // Hovered moves an unpressed pointer over the button, Pressed holds the left button down without
  // a release, and Disabled disables the button itself rather than its parent.
  switch (state) {
    case State::Normal:
      break;
    case State::Hovered:
      b.host.PointerMove(Pointer({60, 16}, PointerButton::None));
      break;
    case State::Pressed:
      b.host.PointerDown(Pointer({60, 16}));
      break;
    case State::Disabled:
      b.button->SetEnabled(false);
      break;
  }
}

// Runs 20 cases in each of 3 themes, 60 runs in all. Every control is a ToggleButton so that
// checked can be set, and an unchecked one must look like a plain Button.
TEST(Button, ColoursOfEveryLookAndStateInEachTheme) {
  using C = ThemeColor;
  struct Case {
    ButtonStyle style;
    bool isDefault;
    bool checked;  // a ToggleButton that is on
    State state;
    std::optional<C> background;  // nullopt: transparent
    std::optional<C> border;
    C foreground;
    // A factor on the expected alpha: with an opaque TextOnAccent, Accent pressed expects alpha 1
    // × 0.8 = 0.8.
    float foregroundAlpha;  // share of the foreground colour's alpha
  };
  // A default Standard button takes the Accent look, including 0.8 text when pressed, while a
  // checked Standard pressed keeps full text alpha. A checked Subtle one uses the pressed fill and
  // accent text both at rest and under the pointer.
  const Case cases[] = {
      {ButtonStyle::Standard, false, false, State::Normal, C::ControlFill, C::ControlBorder, C::TextPrimary,
       1},
      {ButtonStyle::Standard, false, false, State::Hovered, C::ControlFillHover, C::ControlBorder,
       C::TextPrimary, 1},
      {ButtonStyle::Standard, false, false, State::Pressed, C::ControlFillPressed, C::ControlBorder,
       C::TextSecondary, 1},
      {ButtonStyle::Standard, false, false, State::Disabled, C::ControlFillDisabled, C::Divider,
       C::TextDisabled, 1},
      {ButtonStyle::Accent, false, false, State::Normal, C::Accent, std::nullopt, C::TextOnAccent, 1},
      {ButtonStyle::Accent, false, false, State::Hovered, C::AccentHover, std::nullopt, C::TextOnAccent, 1},
      {ButtonStyle::Accent, false, false, State::Pressed, C::AccentPressed, std::nullopt, C::TextOnAccent,
       0.8f},
      {ButtonStyle::Accent, false, false, State::Disabled, C::AccentDisabled, std::nullopt,
       C::TextOnAccentDisabled, 1},
      {ButtonStyle::Standard, true, false, State::Normal, C::Accent, std::nullopt, C::TextOnAccent, 1},
      {ButtonStyle::Standard, true, false, State::Pressed, C::AccentPressed, std::nullopt, C::TextOnAccent,
       0.8f},
      {ButtonStyle::Subtle, false, false, State::Normal, std::nullopt, std::nullopt, C::TextPrimary, 1},
      {ButtonStyle::Subtle, false, false, State::Hovered, C::SubtleFillHover, std::nullopt, C::TextPrimary,
       1},
      {ButtonStyle::Subtle, false, false, State::Pressed, C::SubtleFillPressed, std::nullopt,
       C::TextSecondary, 1},
      {ButtonStyle::Subtle, false, false, State::Disabled, std::nullopt, std::nullopt, C::TextDisabled, 1},
      {ButtonStyle::Standard, false, true, State::Normal, C::Accent, std::nullopt, C::TextOnAccent, 1},
      {ButtonStyle::Standard, false, true, State::Pressed, C::AccentPressed, std::nullopt, C::TextOnAccent,
       1},
      {ButtonStyle::Accent, false, true, State::Disabled, C::AccentDisabled, std::nullopt,
       C::TextOnAccentDisabled, 1},
      {ButtonStyle::Subtle, false, true, State::Normal, C::SubtleFillPressed, std::nullopt, C::Accent, 1},
      {ButtonStyle::Subtle, false, true, State::Hovered, C::SubtleFillPressed, std::nullopt, C::Accent, 1},
      {ButtonStyle::Subtle, false, true, State::Disabled, std::nullopt, std::nullopt, C::TextDisabled, 1},
  };
  const Theme themes[] = {Theme::Light(kDefaultAccent), Theme::Dark(kDefaultAccent), Theme::HighContrast()};
  for (const Theme& theme : themes) {
    for (const Case& c : cases) {
      auto made = std::make_unique<ToggleButton>("Look", c.style);
      made->SetDefault(c.isDefault);
      made->SetChecked(c.checked);
      OneButton b(std::move(made));
      // The theme is set after construction, and Settle below lets any fade finish, so each
      // expected colour is the final target.
      b.host.SetTheme(theme);
      Enter(b, c.state);
      const Testing::RecordingCanvas canvas = b.Settle();
      const std::string label = "theme " + std::to_string(int(theme.mode)) + " style " +
                                std::to_string(int(c.style)) + " default " + std::to_string(c.isDefault) +
                                " checked " + std::to_string(c.checked) + " state " +
                                std::to_string(int(c.state));
      const ControlColors colors = b.button->CurrentColors();
      const Color foreground = theme.Get(c.foreground);
      // An alpha at or below 0.002 counts as transparent, so a colour still at a tiny alpha is not
      // taken for a painted one.
      EXPECT_EQ(colors.background.a > 0.002f, c.background.has_value()) << label;
      if (c.background) {
        EXPECT_EQ(colors.background, theme.Get(*c.background)) << label;
      }
      EXPECT_EQ(colors.border.a > 0.002f, c.border.has_value()) << label;
      if (c.border) {
        EXPECT_EQ(colors.border, theme.Get(*c.border)) << label;
      }
      EXPECT_EQ(colors.foreground, foreground.WithAlpha(foreground.a * c.foregroundAlpha)) << label;
      // What is painted: the background over the whole button, and the outline only where there is one.
      const std::vector<Testing::CanvasCall> fills = canvas.Calls("FillRoundedRect");
      // The button is the first child, so its fill comes first. That fill is drawn even when the
      // background is transparent, since its colour is compared to background in every case.
      ASSERT_FALSE(fills.empty()) << label;
      EXPECT_EQ(fills.front().windowRect, b.button->Bounds()) << label;
      EXPECT_EQ(fills.front().color, colors.background) << label;
      // Counts only strokes over the button's own bounds, so the other button's outline and any
      // focus ring are left out.
      size_t outlines = 0;
      for (const auto& stroke : canvas.Calls("StrokeRoundedRect"))
        outlines += stroke.windowRect == b.button->Bounds();
      EXPECT_EQ(outlines, c.border ? 1u : 0u) << label;
    }
  }
}

// The fade is tracked through one paint straight after hovering, one at half the transition time,
// and one after a further full transition time, 1.5 transitions in all, when the hover fill must
// be reached.
TEST(Button, ColoursFadeOverTheTransitionTime) {
  OneButton b;
  const Theme& theme = b.host.GetTheme();
  Enter(b, State::Hovered);
  b.host.Paint();
  EXPECT_NE(b.button->CurrentColors().background, theme.Get(ThemeColor::ControlFillHover));
  b.host.Advance(theme.transitionSeconds / 2);
  b.host.Paint();
  EXPECT_NE(b.button->CurrentColors().background, theme.Get(ThemeColor::ControlFillHover));
  b.host.Advance(theme.transitionSeconds);
  b.host.Paint();
  EXPECT_EQ(b.button->CurrentColors().background, theme.Get(ThemeColor::ControlFillHover));
}

TEST(Button, ThemeChangeTakesTheNewColoursAtOnce) {
  OneButton b;
  const Theme dark = Theme::Dark(kDefaultAccent);
  // No Advance follows, so a theme change must snap straight to the new colours without a fade.
  b.host.SetTheme(dark);
  EXPECT_EQ(b.button->CurrentColors().background, dark.Get(ThemeColor::ControlFill));
}

TEST(Button, BorderIsOneDevicePixelAtEveryScale) {
  for (float scale : {1.0f, 1.5f, 2.0f}) {
    OneButton b;
    auto strokes = b.Settle(scale).Calls("StrokeRoundedRect");
    std::erase_if(strokes,
                  [&](const Testing::CanvasCall& call) { return call.windowRect != b.button->Bounds(); });
    ASSERT_EQ(strokes.size(), 1u) << scale;
    // value is the stroke width in DIPs, and times the scale it must equal round(scale) device
    // pixels. At scale 1.5 that is 2 pixels, so value is 2 / 1.5, about 1.33.
    EXPECT_FLOAT_EQ(strokes.front().value * scale, std::round(scale)) << scale;
  }
}

// The ring is told apart by its StrongForeground colour and width 2. A pointer push focuses the
// button without a ring, while Tab then Shift+Tab brings focus back by keyboard and shows it.
TEST(Button, FocusRingOnlyForKeyboardFocus) {
  OneButton b;
  const Color ring = b.host.GetTheme().Get(ThemeColor::StrongForeground);
  auto ringCount = [&](const Testing::RecordingCanvas& canvas) {
    int n = 0;
    for (const auto& call : canvas.Calls("StrokeRoundedRect")) n += call.color == ring && call.value == 2;
    return n;
  };
  b.host.PointerDown(Pointer({60, 16}));
  b.host.PointerUp(Pointer({60, 16}));
  EXPECT_EQ(b.host.Focused(), b.button);
  EXPECT_EQ(ringCount(b.Settle()), 0);
  b.host.KeyDown(Key(Vk::Tab));
  b.host.KeyDown(Key(Vk::Tab, Modifier::Shift));
  EXPECT_EQ(b.host.Focused(), b.button);
  const auto canvas = b.Settle();
  EXPECT_EQ(ringCount(canvas), 1);
  for (const auto& call : canvas.Calls("StrokeRoundedRect")) {
    if (call.color == ring) {
      // rect is in the button's own coordinates: the 120 × 32 box grown by 3 on each side gives x
      // = y = -3, width 126 and height 38.
      EXPECT_EQ(call.rect, (Rect{-3, -3, 126, 38}));
    }
  }
}

TEST(Button, MeasureLeavesRoomForIconGapTrailingGlyphAndPadding) {
  Button textOnly("OK");
  const Size ok = textOnly.Measure({kUnbounded, kUnbounded});
  EXPECT_GE(ok.width, 32);
  // Text-only width is the text plus 22 of padding, 11 on each side, but never less than the
  // height of 32.
  EXPECT_EQ(ok.height, 32);

  Button iconOnly;
  iconOnly.SetIcon(0xE72B);
  EXPECT_EQ(iconOnly.Measure({kUnbounded, kUnbounded}), (Size{38, 32})) << "16 + 2 × 11 wide";
  iconOnly.SetIconSize(8);
  // 8 + 22 = 30 is less than the height of 32, so the width is raised to 32.
  EXPECT_EQ(iconOnly.Measure({kUnbounded, kUnbounded}), (Size{32, 32})) << "never narrower than it is high";
  iconOnly.SetIconSize(28);
  EXPECT_EQ(iconOnly.Measure({kUnbounded, kUnbounded}), (Size{50, 38})) << "28 + 2 × 11 wide, 28 + 10 high";

  Button both("OK");
  both.SetIcon(0xE72B);
  both.SetTrailingGlyph(0xE70D);
  // Takes the 22 of padding off the text-only width. The four numbers added back are the icon, 8
  // of gap, 18 for the trailing glyph and the same padding.
  const float textWidth = ok.width - 22;
  EXPECT_EQ(both.Measure({kUnbounded, kUnbounded}).width, textWidth + 16 + 8 + 18 + 22);
}

TEST(Button, LongTextIsCutToTheAvailableWidth) {
  Button button("A caption far too long to fit into the narrow slot it is given");
  // The width is capped at the 100 available even though the text needs more.
  EXPECT_EQ(button.Measure({100, kUnbounded}).width, 100);
  EXPECT_GT(button.Measure({kUnbounded, kUnbounded}).width, 100);
}

TEST(Button, PaintPlacesTheContentInTheMiddle) {
  // The empty text leaves only the two glyphs, which are drawn trailing glyph first.
  auto made = std::make_unique<Button>("");
  made->SetIcon(0xE72B);
  made->SetTrailingGlyph(0xE70D);
  OneButton b(std::move(made));
  const auto icons = b.Settle().Calls("DrawIcon");
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0].codePoint, 0xE70Du);
  // The trailing glyph is 10 square, 11 in from the right edge at x 120 - 11 - 10 = 99, and (32 -
  // 10) / 2 = 11 down.
  EXPECT_EQ(icons[0].rect, (Rect{120 - 11 - 10, 11, 10, 10}));
  EXPECT_EQ(icons[1].codePoint, 0xE72Bu);
  // The icon is centred in the width left after the 18 of trailing space: floor((120 - 18 - 16) /
  // 2) = 43, and (32 - 16) / 2 = 8 down.
  EXPECT_EQ(icons[1].rect, (Rect{std::floor((120 - 18 - 16) * 0.5f), 8, 16, 16}));
}

TEST(ToggleButton, PushTogglesThenRunsOnClick) {
  auto made = std::make_unique<ToggleButton>("Pin");
  ToggleButton* toggle = made.get();
  OneButton b(std::move(made));
  std::vector<std::string> order;
  toggle->onToggled = [&](bool on) { order.push_back(on ? "on" : "off"); };
  toggle->onClick = [&] { order.push_back("click"); };
  EXPECT_EQ(toggle->ToggleState(), ToggleState::Off);
  // Toggle() from code runs both handlers, onToggled first, so the log gets "on" then "click"; the
  // pointer push that follows adds "off" then "click".
  EXPECT_TRUE(toggle->Toggle());
  EXPECT_TRUE(toggle->IsChecked());
  EXPECT_EQ(toggle->ToggleState(), ToggleState::On);
  b.host.PointerDown(Pointer({60, 16}));
  b.host.PointerUp(Pointer({60, 16}));
  EXPECT_EQ(order, (std::vector<std::string>{"on", "click", "off", "click"}));
  EXPECT_EQ(b.host.CountEvents(AutomationEvent::ToggleStateChanged, toggle), 2);
  // A ToggleButton does not support Invoke, and each of its two state changes sends one
  // ToggleStateChanged event.
  EXPECT_FALSE(toggle->SupportsInvoke());
  EXPECT_STREQ(toggle->ClassName(), "ToggleButton");
}

TEST(ToggleButton, SetCheckedFromCodeSkipsOnClickAndRepeats) {
  ToggleButton toggle("Pin");
  int toggled = 0;
  int clicks = 0;
  toggle.onToggled = [&](bool) { ++toggled; };
  toggle.onClick = [&] { ++clicks; };
  toggle.SetChecked(true);
  // Setting the state it already has reports nothing, and SetChecked never runs onClick.
  toggle.SetChecked(true);
  EXPECT_EQ(toggled, 1);
  EXPECT_EQ(clicks, 0);
  toggle.SetEnabled(false);
  // A disabled toggle ignores Click() and stays checked.
  toggle.Click();
  EXPECT_TRUE(toggle.IsChecked());
}

}  // namespace
}  // namespace Quarlo::Widget::Input
