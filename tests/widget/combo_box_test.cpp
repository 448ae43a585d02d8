// The combo box on a headless window: choosing with the keyboard while closed and open, type-ahead on the
// hand-advanced clock, the drop-down's pointer input and what closes it.

#include "widget/input/combo_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/headless_window.h"
#include "widget/events.h"
#include "widget/input/combo_popup.h"
#include "widget/input/combo_type_ahead.h"
#include "widget/input/text_box.h"
#include "widget/input/virtual_keys.h"
#include "widget/stack.h"
#include "widget/window.h"

namespace Quarlo::Widget::Input {
namespace {

using Testing::HeadlessWindow;

// Eleven items in alphabetical order, so the tests can count on fixed positions: Apple 0, Apricot
// 1, Banana 2, Blueberry 3, Cherry 4, Grape 8 and Kiwi 10, the last.
std::vector<std::string> Fruits() {
  std::vector<std::string> items = {"Apple", "Apricot", "Banana", "Blueberry", "Cherry", "Date",
                                    "Elder", "Fig",     "Grape",  "Guava",     "Kiwi"};
  return items;
}

class ComboBoxTest : public ::testing::Test {
 protected:
  // The two combo boxes share one stack, combo first and other second, so a Tab that combo does
  // not consume moves the focus on to other. Items and the callback are set only after the window
  // exists. Layout is updated before the focus is set, and the focus reason is Keyboard, so every
  // key and committed text in the tests reaches combo.
  void SetUp() override {
    window.Options().size = Size{400, 300};
    window.Options().hasPosition = true;
    window.Options().position = Point{100, 100};
    auto stack = std::make_unique<Stack>(true, 0);
    combo = stack->AddChild(std::make_unique<ComboBox>());
    other = stack->AddChild(std::make_unique<ComboBox>());
    window.SetRoot(std::move(stack));
    ASSERT_TRUE(window.Create(window.Options()));
    window.Show(true);
    combo->SetItems(Fruits());
    // Each reported index is appended, so a test can compare the whole sequence of notifications
    // and not just the last one.
    combo->SetOnSelectionChanged([this](int index) { changes.push_back(index); });
    window.UpdateLayout();
    combo->Focus(FocusReason::Keyboard);
  }
  // The system flag follows Alt, as for an Alt chord from a native window. The return value is
  // whether the window reported the key as handled.
  bool Key(uint32_t vk, uint8_t modifiers = 0, std::string_view text = {}) {
    KeyEvent e;
    e.key = vk;
    e.modifiers = modifiers;
    e.system = (modifiers & Modifier::Alt) != 0;
    return HeadlessWindow::Of(window).KeyDown(e, text);
  }
  // Committed text reaches the focused widget as characters, the way an input method's commit
  // does.
  void Type(std::string_view text) { HeadlessWindow::Of(window).Commit(text); }
  // This is the open list's highlight. While the list is open it moves on its own, and Selected
  // changes only when a row is chosen.
  int Hot() { return combo->Popup()->List().Highlighted(); }

  Window window;
  ComboBox* combo = nullptr;
  ComboBox* other = nullptr;
  std::vector<int> changes;
};

TEST_F(ComboBoxTest, ArrowsHomeAndEndChooseWhileClosed) {
  struct Step {
    uint32_t key;
    int selected;
  };
  // Trace from no selection: Down picks 0, then 1. Right acts as Down and gives 2. Up gives 1 and
  // Left acts as Up and gives 0. Up at 0 stays at 0, End jumps to 10, Down at 10 stays at 10, and
  // Home gives 0. Every key still reports handled, even at the edges.
  const std::vector<Step> steps = {{Vk::Down, 0}, {Vk::Down, 1}, {Vk::Right, 2}, {Vk::Up, 1},  {Vk::Left, 0},
                                   {Vk::Up, 0},   {Vk::End, 10}, {Vk::Down, 10}, {Vk::Home, 0}};
  for (const Step& step : steps) {
    EXPECT_TRUE(Key(step.key));
    EXPECT_EQ(combo->Selected(), step.selected) << "key 0x" << std::hex << step.key;
  }
  EXPECT_FALSE(combo->IsOpen());
  // The repeated 0 from Up and the repeated 10 from Down are missing, because a key that leaves
  // the selection unchanged is not reported.
  EXPECT_EQ(changes, (std::vector<int>{0, 1, 2, 1, 0, 10, 0})) << "only changes are told";
}

TEST_F(ComboBoxTest, OpeningKeysAndKeysWhileOpen) {
  // SetSelected is programmatic and is not reported: the final changes list holds only 8.
  combo->SetSelected(2);
  // F1 + 3 is F4. Each of the three keys opens the list with the highlight on the current
  // selection, and Escape closes it again before the next key.
  for (uint32_t key : {static_cast<uint32_t>(Vk::F1 + 3), Vk::Space, Vk::Enter}) {
    EXPECT_TRUE(Key(key));
    ASSERT_TRUE(combo->IsOpen()) << "key 0x" << std::hex << key;
    EXPECT_EQ(Hot(), 2);
    Key(Vk::Escape);
    EXPECT_FALSE(combo->IsOpen());
  }
  Key(Vk::Down, Modifier::Alt);
  ASSERT_TRUE(combo->IsOpen());
  struct Step {
    uint32_t key;
    int hot;
  };
  // The numbers imply a page of eight rows. From 2, Down gives 3 and PageDown gives 3 + 8 = 11,
  // clamped to 10. PageUp gives 10 - 8 = 2. End gives 10 and Home gives 0. Up at 0 stays at 0, and
  // PageDown gives 0 + 8 = 8.
  const std::vector<Step> steps = {{Vk::Down, 3}, {Vk::PageDown, 10}, {Vk::PageUp, 2},  {Vk::End, 10},
                                   {Vk::Home, 0}, {Vk::Up, 0},        {Vk::PageDown, 8}};
  for (const Step& step : steps) {
    EXPECT_TRUE(Key(step.key));
    EXPECT_EQ(Hot(), step.hot) << "key 0x" << std::hex << step.key;
  }
  EXPECT_EQ(combo->Selected(), 2) << "moving the highlight chooses nothing yet";
  EXPECT_GT(combo->Popup()->List().Offset(), 0) << "the highlighted row is scrolled into view";
  // Enter commits the highlight, so it is the only change reported in this test.
  Key(Vk::Enter);
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_EQ(combo->Selected(), 8);
  EXPECT_EQ(changes, (std::vector<int>{8}));
}

// Escape and Tab both close the list and drop the moved highlight. Tab is also passed on, so the
// window's focus traversal still runs.
TEST_F(ComboBoxTest, EscapeKeepsTheSelectionAndTabClosesWithoutConsuming) {
  combo->SetSelected(1);
  Key(Vk::Space);
  Key(Vk::Down);
  Key(Vk::Escape);
  EXPECT_EQ(combo->Selected(), 1);
  Key(Vk::Space);
  Key(Vk::Down);
  Key(Vk::Tab);
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_EQ(combo->Selected(), 1);
  EXPECT_TRUE(other->IsFocused()) << "Tab went on to move the focus";
}

TEST_F(ComboBoxTest, TypingChoosesByPrefixWhileClosedAndHighlightsWhileOpen) {
  // Trace: "b" finds Banana (2). "l", typed at once, extends the search to "bl" and finds
  // Blueberry (3). After 1.5 seconds the search has ended, so "g" starts anew and finds Grape (8).
  Type("b");
  EXPECT_EQ(combo->Selected(), 2);
  Type("l");
  EXPECT_EQ(combo->Selected(), 3) << "'bl' continues the search";
  Testing::AdvanceHeadlessClock(1.5);
  Type("g");
  EXPECT_EQ(combo->Selected(), 8);
  // The clock is advanced first so that the space only opens the list; inside a running search a
  // space would count as text.
  Testing::AdvanceHeadlessClock(1.5);
  Key(Vk::Space, 0, " ");
  ASSERT_TRUE(combo->IsOpen());
  // While the list is open, typing moves the highlight to Cherry (4) and leaves the selection at
  // Grape (8).
  Type("c");
  EXPECT_EQ(Hot(), 4);
  EXPECT_EQ(combo->Selected(), 8);
}

TEST_F(ComboBoxTest, PressOutsideAndLosingFocusClose) {
  Key(Vk::Space);
  ASSERT_TRUE(combo->IsOpen());
  // The popup is a native window of its own, so the press is sent to it directly. (-50,-50) lies
  // outside its client area.
  HeadlessWindow& popup = HeadlessWindow::Of(*combo->Popup());
  popup.Press(Point{-50, -50});
  EXPECT_FALSE(combo->IsOpen());
  Key(Vk::Space);
  ASSERT_TRUE(combo->IsOpen());
  // Moving the focus to the other combo box also closes the list.
  other->Focus(FocusReason::Keyboard);
  EXPECT_FALSE(combo->IsOpen());
}

TEST_F(ComboBoxTest, ClickOnARowChoosesIt) {
  // The combo is not editable, so a press on its face opens the list.
  HeadlessWindow::Of(window).Press(Point{10, 10});
  ASSERT_TRUE(combo->IsOpen());
  ComboPopup& popup = *combo->Popup();
  // Laying out the popup first places its rows before the pointer is hit-tested against them.
  popup.UpdateLayout();
  // The point is ten DIPs into the row at index 3, below the list's top padding and three full
  // rows.
  const Point row{20, kComboListPadding + 3 * kComboRowHeight + 10};
  HeadlessWindow::Of(popup).Move(row);
  EXPECT_EQ(Hot(), 3);
  HeadlessWindow::Of(popup).Press(row);
  HeadlessWindow::Of(popup).Release(row);
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_EQ(combo->Selected(), 3);
  // The popup's top edge sits on the combo's bottom edge in screen coordinates.
  EXPECT_EQ(popup.ClientScreenRect().y, combo->ScreenBounds().Bottom()) << "the list opens below";
}

TEST_F(ComboBoxTest, AnEditableComboBoxTypesIntoItsTextBox) {
  // The text box is placed on the next layout update. From then on the box takes the focus and the
  // combo itself is not focusable.
  combo->SetEditable(true);
  window.UpdateLayout();
  TextBox* box = combo->EditBox();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(combo->IsFocusable());
  // A press and release on the text area focus the box without opening the list.
  HeadlessWindow::Of(window).Press(Point{20, 10});
  HeadlessWindow::Of(window).Release(Point{20, 10});
  EXPECT_TRUE(box->IsFocused());
  EXPECT_FALSE(combo->IsOpen());
  Type("Kiw");
  EXPECT_EQ(combo->ValueText(), "Kiw");
  // In editable mode type-ahead is off, so the selection stays at -1, its value before any choice.
  EXPECT_EQ(combo->Selected(), -1) << "typing searches nothing in an editable combo box";
  // Down still chooses the next item, here item 0 from none, and writes its text into the box.
  Key(Vk::Down);
  EXPECT_EQ(combo->Selected(), 0);
  EXPECT_EQ(box->GetText(), "Apple") << "the chosen item becomes the text";
  Key(Vk::Left);
  EXPECT_EQ(combo->Selected(), 0) << "Left moves the caret";
  Key(Vk::Down, Modifier::Alt);
  EXPECT_TRUE(combo->IsOpen());
  Key(Vk::Escape);
  const float right = combo->ActualSize().width;
  // A press ten DIPs inside the right edge hits the arrow strip, which opens the list even though
  // the combo is editable.
  HeadlessWindow::Of(window).Press(Point{right - 10, 10});
  EXPECT_TRUE(combo->IsOpen()) << "the arrow strip opens the list";
}

TEST(TypeAheadTest, Searches) {
  const std::vector<std::string> items = {"Apple", "apricot", "Banana", "Bbq",
                                          "bread", "가방",    "나무",   "고래"};
  struct Case {
    std::u32string typed;  // one character at a time, 100 ms apart
    int current;
    int found;  // -1: nothing found
  };
  // Worked cases: "a" from item 0 starts after it and finds "apricot" (1), regardless of case.
  // "ap" is longer, so the search starts at the current item and "Apple" (0) matches. For "bbb"
  // from 3 no item begins with "bbb", so the repeated letter steps on to "bread" (4). With the
  // consonant from item 5, the search skips 6 and reaches 7.
  const std::vector<Case> cases = {
      {U"a", -1, 0},                       // from the start without a current item
      {U"a", 0, 1},                        // one character starts after the current item, ignoring case
      {U"ap", 0, 0},                       // more start at it
      {U"apr", 0, 1},     {U"bbb", 3, 4},  // a repeated letter that matches nothing steps through the b items
      {U"bb", 2, 3},                       // "bb" itself matches "Bbq"
      {U"\u3131", -1, 5},                  // an initial consonant matches its syllables
      {U"\u3131", 5, 7},  {U"\u3134", -1, 6}, {U"z", 1, -1},
  };
  for (const Case& c : cases) {
    // A fresh TypeAhead for each case keeps any earlier search out of the result.
    TypeAhead search;
    std::optional<int> found;
    double now = 0;
    for (char32_t ch : c.typed) {
      const TypeAhead::Result result = search.Type(ch, now, c.current, items);
      EXPECT_TRUE(result.handled);
      found = result.found;
      // At 100 ms steps each character falls inside the running search.
      now += 100;
    }
    // An empty optional is read as -1, the encoding that the cases use for nothing found.
    EXPECT_EQ(found.value_or(-1), c.found)
        << "case with current " << c.current << " and " << c.typed.size() << " characters starting U+"
        << std::hex << static_cast<uint32_t>(c.typed[0]);
  }
}

TEST(TypeAheadTest, SpacesControlsAndTheTimeout) {
  const std::vector<std::string> items = {"a b", "a c", "b"};
  TypeAhead search;
  // A tab is below 32, so it is not handled and other handlers can use it.
  EXPECT_FALSE(search.Type(U'\t', 0, -1, items).handled) << "below 32: left to others";
  TypeAhead::Result space = search.Type(U' ', 0, -1, items);
  EXPECT_TRUE(space.handled);
  EXPECT_FALSE(space.found) << "a space starts no search";
  EXPECT_FALSE(search.Type(0x85, 0, -1, items).found);
  // Trace: "a" finds "a b" (0). The space at 500 ms extends the search to "a " and still finds 0.
  // "c" at 900 ms makes "a c" and finds 1. "b" comes 1100 ms after the previous character, so it
  // starts a new search and finds 2.
  EXPECT_EQ(search.Type(U'a', 0, -1, items).found.value_or(-1), 0);
  EXPECT_EQ(search.Type(U' ', 500, 0, items).found.value_or(-1), 0)
      << "inside a running search a space counts";
  EXPECT_EQ(search.Type(U'c', 900, 0, items).found.value_or(-1), 1);
  EXPECT_EQ(search.Type(U'b', 2000, 1, items).found.value_or(-1), 2) << "after the timeout a new search";
  // With initial-consonant matching off, a bare consonant no longer matches its syllable.
  search.initialConsonants = false;
  EXPECT_FALSE(search.Type(0x3131, 5000, -1, {"가"}).found);
}

}  // namespace
}  // namespace Quarlo::Widget::Input
