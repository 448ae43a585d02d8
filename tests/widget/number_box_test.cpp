// NumberBox: what may be typed, reading and formatting numbers, the range, stepping by keys, wheel and
// the spin buttons with their repeat, and their look at the limits.

#include "widget/input/number_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_host.h"
#include "support/input_events.h"
#include "widget/events.h"
#include "widget/input/number_text.h"
#include "widget/input/text_box.h"
#include "widget/input/virtual_keys.h"
#include "widget/theme.h"

namespace Quarlo::Widget::Input {
namespace {

using Testing::FakeHost;
using Testing::Key;

// Each row pairs a text with what ParseNumber reads from it using the suffix "%": the suffix and
// surrounding spaces are dropped, a comma counts as the decimal separator, a space between digit
// groups is skipped ("1 000" gives 1000), and trailing letters after a number are cut ("7abc"
// gives 7). Empty text, a lone sign, the suffix alone and "inf" give nullopt.
TEST(NumberText, ParsingCutsTheSuffixReadsCommasAndIgnoresDigitGroups) {
  struct Case {
    std::string text;
    std::optional<double> value;
  };
  const std::vector<Case> cases = {
      {"12", 12}, {"12,5", 12.5}, {"12.5 %", 12.5}, {"-3", -3}, {"+4", 4},   {"1 000", 1000}, {"7abc", 7},
      {"", {}},   {"abc", {}},    {"%", {}},        {"-", {}},  {"inf", {}}, {" 42 ", 42},
  };
  // The quoted text is streamed into the failure message, so a failing row names itself.
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text, "%"), c.value) << "'" << c.text << "'";
}

TEST(NumberText, FormattingUsesAFullStopAndTheDecimals) {
  // Rounded to two decimals, 12.345 is written as "12.35".
  EXPECT_EQ(FormatNumber(12.345, 2), "12.35");
  EXPECT_EQ(FormatNumber(7, 0), "7");
  // Negative zero is written without a sign.
  EXPECT_EQ(FormatNumber(-0.0, 0), "0");
  // A negative decimal count is treated like zero.
  EXPECT_EQ(FormatNumber(3, -2), "3");
}

// Going by these rows, the second flag decides whether '-' may be typed and the third whether '.'
// and ',' may. Digits and the space are always allowed, and 'e' is refused even with both flags
// set.
TEST(NumberText, OnlyNumberCharactersAreTyped) {
  EXPECT_TRUE(IsNumberCharacter('5', false, false));
  EXPECT_TRUE(IsNumberCharacter(' ', false, false));
  EXPECT_FALSE(IsNumberCharacter('-', false, true));
  EXPECT_TRUE(IsNumberCharacter('-', true, false));
  EXPECT_FALSE(IsNumberCharacter('.', true, false));
  EXPECT_TRUE(IsNumberCharacter(',', false, true));
  EXPECT_FALSE(IsNumberCharacter('e', true, true));
}

// A 160 × 32 number box from 0 to 100 as the whole window, its inner box focused.
struct Numbered {
  FakeHost host;
  NumberBox* box;
  // Every value reported through onValueChanged, in order.
  std::vector<double> changes;

  // Painting before the focus call lays the box out first, so the inner text box already has its
  // place when it takes focus.
  Numbered() {
    host.SetClientSize({160, 32});
    box = host.SetRoot(std::make_unique<NumberBox>());
    box->onValueChanged = [this](double v) { changes.push_back(v); };
    host.Paint();
    box->Box().Focus(FocusReason::Pointer);
  }
  void Type(std::string_view text) {
    for (char c : text) {
      CharEvent e;
      // The cast through unsigned char keeps bytes above 0x7F from becoming negative code points.
      e.codePoint = static_cast<unsigned char>(c);
      host.Char(e);
    }
  }
  void Press(uint32_t vk) { host.KeyDown(Key(vk)); }
  std::string Text() const { return box->Box().GetText(); }
};

// With the default range of 0 to 100 and no decimals, the filter drops '-', '.' and 'x' from
// "-1.5x", leaving "15". Once negatives and one decimal are allowed, "-1,5" is typed as is, and
// Enter stores -1.5 and rewrites the text with a full stop.
TEST(NumberBox, FilterRejectsPointsWithoutDecimalsAndMinusWithoutNegatives) {
  Numbered n;
  n.box->Box().SelectAll();
  n.Type("-1.5x");
  EXPECT_EQ(n.Text(), "15");
  n.box->SetRange(-10, 10);
  n.box->SetDecimals(1);
  n.box->Box().SelectAll();
  n.Type("-1,5");
  EXPECT_EQ(n.Text(), "-1,5");
  n.Press(Vk::Enter);
  EXPECT_EQ(n.box->Value(), -1.5);
  EXPECT_EQ(n.Text(), "-1.5");
}

// 150 lies above the maximum of 100. The message shows while the text is out of range, and Enter
// clamps the value to 100, clears the message and reports exactly one change.
TEST(NumberBox, OutOfRangeShowsTheMessageWhileTypingAndEnterClamps) {
  Numbered n;
  n.box->Box().SelectAll();
  n.Type("150");
  EXPECT_EQ(n.box->Box().ErrorText(), "Value out of range");
  n.Press(Vk::Enter);
  EXPECT_EQ(n.box->Value(), 100);
  EXPECT_EQ(n.Text(), "100");
  EXPECT_EQ(n.box->Box().ErrorText(), "");
  EXPECT_EQ(n.changes, std::vector<double>{100});
}

// SetValue with false set 42 without reporting a change, so the list stays empty here. Both an
// unreadable space and empty text put back "42", one through Commit and the other when focus
// leaves.
TEST(NumberBox, AnUnreadableTextRevertsOnCommit) {
  Numbered n;
  n.box->SetValue(42, false);
  n.box->Box().SetText(" ");
  EXPECT_FALSE(n.box->Commit());
  EXPECT_EQ(n.Text(), "42");
  n.box->Box().SetText("");
  n.host.SetFocus(nullptr, FocusReason::Programmatic);
  EXPECT_EQ(n.Text(), "42");
  EXPECT_TRUE(n.changes.empty());
}

// Up adds 1 (51) and PageDown takes 10 (41). Typing 95 and pressing PageUp would give 105, which
// is clamped to 100 with the new text selected. When the range is given with its minimum above its
// maximum, both collapse to 200 and the value follows.
TEST(NumberBox, KeysAndWheelStepWithinTheRange) {
  Numbered n;
  n.box->SetValue(50, false);
  n.Press(Vk::Up);
  EXPECT_EQ(n.box->Value(), 51);
  n.Press(Vk::PageDown);
  EXPECT_EQ(n.box->Value(), 41);
  n.box->Box().SelectAll();
  n.Type("95");
  n.Press(Vk::PageUp);
  EXPECT_EQ(n.box->Value(), 100);
  EXPECT_EQ(n.box->Box().Model().SelectedText(), "100");
  n.host.Wheel(Testing::Notches(Point{20, 16}, -2));
  EXPECT_EQ(n.box->Value(), 99);
  n.box->SetRange(200, 100);
  EXPECT_EQ(n.box->Minimum(), 200);
  EXPECT_EQ(n.box->Maximum(), 200);
  EXPECT_EQ(n.Text(), "200");
  EXPECT_EQ(n.box->Range().value, 200);
}

// The point (150, 8) lies in the upper half of the buttons at the right end. The first step comes
// on the press. None follows by 0.44 s, one more by 0.46 s, and then three steps in about 0.213 s
// bring the value to 5. After release the value stays put, and the inner box keeps its focus.
TEST(NumberBox, HoldingASpinButtonStepsOnceThenRepeats) {
  Numbered n;
  const Point up{150, 8};
  ASSERT_EQ(n.host.Root()->HitTest(up), n.box);
  n.host.PointerDown(Testing::Pointer(up));
  EXPECT_EQ(n.box->Value(), 1);
  n.host.Advance(0.44);
  EXPECT_EQ(n.box->Value(), 1);
  n.host.Advance(0.02);
  EXPECT_EQ(n.box->Value(), 2);
  n.host.Advance(0.071 * 3);
  EXPECT_EQ(n.box->Value(), 5);
  n.host.PointerUp(Testing::Pointer(up));
  n.host.Advance(1);
  EXPECT_EQ(n.box->Value(), 5);
  EXPECT_TRUE(n.box->Box().IsFocused());
}

TEST(NumberBox, TheUpGlyphTurnsGreyAtTheMaximum) {
  Numbered n;
  // When no icon with that code point is drawn, the default Color is returned, so a missing glyph
  // fails the comparisons below.
  auto upColour = [&] {
    for (const Testing::CanvasCall& call : n.host.Paint().Calls("DrawIcon"))
      if (call.codePoint == 0xE70E) return call.color;
    return Color{};
  };
  const Theme& theme = n.host.GetTheme();
  EXPECT_EQ(upColour(), theme.Get(ThemeColor::TextSecondary));
  n.box->SetValue(100, false);
  EXPECT_EQ(upColour(), theme.Get(ThemeColor::TextDisabled));
}

// With the suffix and the spin buttons in place, the caret must stay left of 160 − 26 − 8 = 126.
// Commit reads "50 %" by cutting the suffix.
TEST(NumberBox, SuffixAndSpinButtonsKeepTheTextClearOfThem) {
  Numbered n;
  n.box->SetSuffix("%");
  n.host.Paint();
  EXPECT_LT(n.box->Box().CaretRect().x, 160.0f - 26 - 8);
  n.box->Box().SetText("50 %");
  EXPECT_TRUE(n.box->Commit());
  EXPECT_EQ(n.box->Value(), 50);
}

}  // namespace
}  // namespace Quarlo::Widget::Input
