// Menus on headless windows: the panel's layout, keyboard navigation and access keys, the submenu hover
// delay on the hand-advanced clock, pointer input from every level, closing, and the chosen action running
// only after the menu has gone.

#include "widget/input/menu_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/headless_window.h"
#include "support/recording_canvas.h"
#include "widget/application.h"
#include "widget/canvas.h"
#include "widget/events.h"
#include "widget/input/menu_item.h"
#include "widget/input/menu_panel.h"
#include "widget/input/virtual_keys.h"
#include "widget/popup_placement.h"
#include "widget/theme.h"
#include "widget/window.h"

namespace Quarlo::Widget::Input {
namespace {

using Testing::HeadlessWindow;

// A focusable root for the owner window that records the text that reaches it.
class TextSink : public Widget {
 public:
  // The sink takes the focus in SetUp, so keys and typed text sent to the owner land here whenever
  // no menu intercepts them; the tests check its fields to prove that an open menu keeps input
  // from the window below.
  bool IsFocusable() const override { return true; }
  // Each code point is narrowed to a char; the tests only type single lowercase letters, so the
  // recorded text stays readable.
  bool OnChar(const CharEvent& event) override {
    text.push_back(static_cast<char>(event.codePoint));
    return true;
  }
  // Every key press is counted but reported as unhandled, which is why a Delete sent after the
  // menu closes makes Key return false.
  bool OnKeyDown(const KeyEvent&) override {
    ++keys;
    return false;
  }
  std::string text;
  int keys = 0;  // key presses that reached the window below the menu
};

// Menu actions, onInvoked, panel teardown and close work wait in the application's posted queue,
// so a test has to drain it before it can see their effects.
void Drain() { Application::Instance().DrainPosted(); }

class MenuTest : public ::testing::Test {
 protected:
  // Draining first keeps work posted by an earlier test from running inside this one. The owner
  // gets a fixed size and screen position, its root before Create, and is shown and focused before
  // any menu opens.
  void SetUp() override {
    Drain();
    owner.Options().size = Size{400, 300};
    owner.Options().hasPosition = true;
    owner.Options().position = Point{100, 100};
    sink = owner.SetRoot(std::make_unique<TextSink>());
    ASSERT_TRUE(owner.Create(owner.Options()));
    owner.Show(true);
    sink->Focus(FocusReason::Programmatic);
    // Both the id and the checked flag are recorded when onInvoked runs, so the check and radio
    // test sees each item's state after the toggle.
    menu.onInvoked = [this](const MenuItem& item) {
      invoked.push_back(item.id);
      invokedChecked.push_back(item.checked);
    };
    // Only closing the whole menu counts here; closing one submenu level with Escape leaves this
    // at zero.
    menu.onClosed = [this] { ++closings; };
  }
  // Closing and draining here lets posted callbacks, which capture this fixture, run while its
  // members still exist.
  void TearDown() override {
    menu.Close();
    Drain();
  }

  // The items are replaced on every call. With selectFirst false nothing is highlighted and Hot
  // reports -1. The point is given to ShowAt together with the owner window.
  void Open(std::vector<MenuItem> items, bool selectFirst = true, Point at = {150, 150}) {
    menu.items = std::move(items);
    menu.ShowAt(owner, static_cast<int>(at.x), static_cast<int>(at.y), selectFirst);
  }
  // The optional text travels with the key, as a typed letter would, which is how the access-key
  // tests pass both 'S' and "s".
  bool Key(uint32_t vk, std::string_view text = {}, uint8_t modifiers = 0) {
    KeyEvent e;
    e.key = vk;
    e.modifiers = modifiers;
    return HeadlessWindow::Of(owner).KeyDown(e, text);
  }
  MenuSession& Session() { return *menu.Session(); }
  // This gives 0 when the menu has no session, as after Close, instead of dereferencing a null
  // session.
  int Levels() { return menu.Session() ? Session().LevelCount() : 0; }
  // Without an argument this reads the deepest open level; -1 means that level has no highlighted
  // row.
  int Hot(int level = -1) { return Session().PanelAt(level < 0 ? Levels() - 1 : level)->Highlighted(); }
  // This is the headless backend of one level's popup, which takes synthetic pointer moves,
  // presses, wheel events and paints.
  HeadlessWindow& Native(int level) { return HeadlessWindow::Of(*Session().PopupAt(level)); }
  // The middle of a row, in the popup's DIPs.
  Point RowPoint(int level, int index) {
    // x = 60 falls inside the row; y is the row's top plus half the row height. With rows 32 high,
    // row 0 of a panel padded by 4 gives 4 + 16 = 20.
    return Point{60, Session().PanelAt(level)->RowTop(index) + kMenuRowHeight / 2};
  }
  void Hover(int level, int index) { Native(level).Move(RowPoint(level, index)); }
  // A press and a release at the same row, sent to that level's own popup.
  void Click(int level, int index) {
    Native(level).Press(RowPoint(level, index));
    Native(level).Release(RowPoint(level, index));
  }

  Window owner;
  TextSink* sink = nullptr;
  ContextMenu menu;
  std::vector<int> invoked;
  std::vector<bool> invokedChecked;
  int closings = 0;
};

// The index layout matters to the navigation tests: 0 Open, 1 separator, 2 disabled, 3 Save (id
// 4), 4 Save as (id 5). The disabled item is built first because enabled can only be cleared after
// Command creates it.
std::vector<MenuItem> FileMenu() {
  MenuItem disabled = MenuItem::Command(3, "&Disabled");
  disabled.enabled = false;
  return {MenuItem::Command(1, "&Open", "Ctrl+O"), MenuItem::Separator(), std::move(disabled),
          MenuItem::Command(4, "&Save"), MenuItem::Command(5, "Save &as")};
}

// Row 1 is the submenu, with children of ids 21 and 22; rows 0 and 2 are plain commands.
std::vector<MenuItem> WithSubmenu() {
  return {MenuItem::Command(1, "&Open"),
          MenuItem::Submenu(2, "&Recent", {}, 0,
                            {MenuItem::Command(21, "&First"), MenuItem::Command(22, "&Second")}),
          MenuItem::Command(3, "&Quit")};
}

// --- Layout ---

float LabelWidth(const std::string& text, const Theme& theme) {
  // The measurement uses the theme's body text size with unbounded width, rounded up, so the
  // expected widths below are whole DIPs.
  TextStyle style;
  style.size = theme.Metric(ThemeMetric::BodyTextSize);
  return std::ceil(TextLayout::Measure(text, style, kUnbounded, TextOptions{}).width);
}

// Heights trace as 4 padding at each end plus 32 per row and 9 per separator, so one row gives 40
// and an empty menu 8. Short labels keep the 160 minimum width; longer ones grow the width, an
// accelerator adds its own width plus 32, and a submenu row changes the extra as in the last case.
TEST_F(MenuTest, PanelSizeFollowsLabelsAcceleratorsAndSubmenus) {
  const std::string longLabel = "A rather long menu label that passes the minimum width";
  struct Case {
    std::vector<MenuItem> items;
    float width;
    float height;
  };
  const Theme& theme = owner.GetTheme();
  const float label = LabelWidth(longLabel, theme);
  const float accelerator = LabelWidth("Ctrl+Shift+F12", theme);
  const std::vector<Case> cases = {
      {{}, 160, 8},
      {{MenuItem::Command(1, "&A")}, 160, 40},
      {{MenuItem::Command(1, longLabel)}, label + 40 + 16, 40},
      {{MenuItem::Command(1, longLabel, "Ctrl+Shift+F12")}, label + 40 + accelerator + 32 + 16, 40},
      {{MenuItem::Command(1, longLabel), MenuItem::Separator(), MenuItem::Submenu(2, "B", {}, 0, {})},
       label + 40 + 32,
       4 + 32 + 9 + 32 + 4},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    Open(cases[i].items);
    ASSERT_EQ(Levels(), 1) << "case " << i;
    EXPECT_EQ(Session().PanelAt(0)->ContentSize(), (Size{cases[i].width, cases[i].height})) << "case " << i;
    const Rect frame = Session().PopupAt(0)->ClientScreenRect();
    // The popup's client width is the content width rounded up.
    EXPECT_EQ(frame.width, std::ceil(cases[i].width)) << "case " << i;
    // Closing between cases makes each case start with a fresh session of exactly one level.
    menu.Close();
  }
}

// --- Keyboard ---

TEST_F(MenuTest, ArrowsHomeAndEndSkipSeparatorsAndDisabledItemsAndWrap) {
  Open(FileMenu());
  ASSERT_EQ(Hot(), 0);
  struct Step {
    uint32_t key;
    int hot;
  };
  // Down from 0 skips the separator at 1 and the disabled item at 2 to reach 3, and Down from 4
  // wraps to 0; Up walks the same path backwards; End and Home land on 4 and 0.
  const std::vector<Step> steps = {{Vk::Down, 3}, {Vk::Down, 4}, {Vk::Down, 0}, {Vk::Up, 4},
                                   {Vk::Up, 3},   {Vk::Up, 0},   {Vk::End, 4},  {Vk::Home, 0}};
  for (const Step& step : steps) {
    EXPECT_TRUE(Key(step.key));
    EXPECT_EQ(Hot(), step.hot) << "after key 0x" << std::hex << step.key;
  }
  // Shift does nothing in the menu, and the open menu keeps it from the window below.
  EXPECT_TRUE(Key(Vk::Shift));
  EXPECT_TRUE(menu.IsOpen());
  EXPECT_EQ(sink->keys, 0);
}

TEST_F(MenuTest, UpFromNoHighlightTakesTheLastItem) {
  // With no highlight, Up goes to the last enabled row, 4.
  Open(FileMenu(), false);
  EXPECT_EQ(Hot(), -1);
  Key(Vk::Up);
  EXPECT_EQ(Hot(), 4);
}

// Right and Enter both open the submenu from its highlighted row; Escape then closes only that
// level, so onClosed stays silent until a second Escape closes the root.
TEST_F(MenuTest, RightOpensTheSubmenuLeftAndEscapeCloseOnlyIt) {
  Open(WithSubmenu());
  Key(Vk::Down);
  ASSERT_EQ(Hot(), 1);
  Key(Vk::Right);
  ASSERT_EQ(Levels(), 2);
  EXPECT_EQ(Hot(1), 0) << "a submenu opened from the keyboard highlights its first item";
  Key(Vk::Down);
  EXPECT_EQ(Hot(1), 1);
  Key(Vk::Left);
  EXPECT_EQ(Levels(), 1);
  EXPECT_EQ(Hot(0), 1);
  Key(Vk::Enter);
  ASSERT_EQ(Levels(), 2);
  Key(Vk::Escape);
  EXPECT_EQ(Levels(), 1);
  EXPECT_TRUE(menu.IsOpen());
  EXPECT_EQ(closings, 0);
  Key(Vk::Escape);
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_EQ(closings, 1);
}

TEST_F(MenuTest, TabAltAndF10CloseTheWholeMenu) {
  // Vk::F1 + 9 is F10. Each round reopens the menu with a submenu level so that the key has to
  // close every level at once.
  for (uint32_t key : {Vk::Tab, Vk::Alt, static_cast<uint32_t>(Vk::F1 + 9)}) {
    Open(WithSubmenu());
    Key(Vk::Down);
    Key(Vk::Right);
    ASSERT_EQ(Levels(), 2);
    EXPECT_TRUE(Key(key));
    EXPECT_FALSE(menu.IsOpen()) << "key 0x" << std::hex << key;
  }
}

// The callback hears only those Left and Right presses the menu does not use itself: Right on a
// plain command at the root gives 1 and Left at the root gives -1. Opening a submenu, a Right
// inside it and the Left that closes it never reach the callback.
TEST_F(MenuTest, SidewaysCallbackHearsLeftAndRightAtTheRoot) {
  Open(WithSubmenu());
  std::vector<int> directions;
  Session().SetOnSideways([&](int direction) {
    directions.push_back(direction);
    return true;
  });
  Key(Vk::Right);  // on "Open", not a submenu
  Key(Vk::Left);
  Key(Vk::Down);
  Key(Vk::Right);  // opens the submenu instead
  Key(Vk::Right);  // inside the submenu on a command: nothing
  Key(Vk::Left);   // closes the submenu only
  EXPECT_EQ(directions, (std::vector<int>{1, -1}));
  EXPECT_EQ(Levels(), 1);
}

TEST_F(MenuTest, EnterRunsTheActionOnlyAfterTheMenuClosed) {
  std::vector<MenuItem> items = FileMenu();
  bool ran = false;
  bool openWhenRan = true;
  // Index 3 is Save, id 4, which a single Down reaches from the first row.
  items[3].action = [&] {
    ran = true;
    openWhenRan = menu.IsOpen() || Session().PopupAt(0) != nullptr;
  };
  Open(std::move(items));
  // Before draining, the menu is closed, the owner holds no pointer capture, and neither the
  // action nor onInvoked has run. After draining, both have run, and by then the session has no
  // popup left.
  Key(Vk::Down);
  Key(Vk::Enter);
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_FALSE(ran) << "the action waits for the posted queue";
  EXPECT_TRUE(invoked.empty());
  EXPECT_FALSE(HeadlessWindow::Of(owner).captured);
  Drain();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(openWhenRan);
  EXPECT_EQ(invoked, (std::vector<int>{4}));
  EXPECT_EQ(closings, 1);
}

// Destroying the ContextMenu before the queue drains still lets the item's own action run, but the
// menu's onInvoked callback is dropped.
TEST_F(MenuTest, TheActionRunsEvenWhenTheMenuObjectIsGoneButItsCallbackDoesNot) {
  auto shortLived = std::make_unique<ContextMenu>();
  bool ran = false;
  bool told = false;
  shortLived->items = {MenuItem::Command(1, "&Open")};
  shortLived->items[0].action = [&] { ran = true; };
  shortLived->onInvoked = [&](const MenuItem&) { told = true; };
  shortLived->ShowAt(owner, 150, 150, true);
  Key(Vk::Enter);
  shortLived.reset();
  Drain();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(told);
}

// Starting from no highlight, 's' matches Save (0) and Search (2), so it only moves between them.
// 'x' matches nothing and changes nothing. 'o' matches only Open, which is invoked at once and
// closes the menu.
TEST_F(MenuTest, SharedAccessKeyCyclesAndAUniqueOneActivates) {
  Open({MenuItem::Command(1, "&Save"), MenuItem::Command(2, "&Open"), MenuItem::Command(3, "&Search"),
        MenuItem::Command(4, "&Quit")},
       false);
  Key('S', "s");
  EXPECT_EQ(Hot(), 0);
  Key('S', "s");
  EXPECT_EQ(Hot(), 2);
  Key('S', "s");
  EXPECT_EQ(Hot(), 0);
  Key('X', "x");  // no item: nothing
  EXPECT_TRUE(menu.IsOpen());
  Key('O', "o");
  EXPECT_FALSE(menu.IsOpen());
  Drain();
  EXPECT_EQ(invoked, (std::vector<int>{2}));
  EXPECT_EQ(sink->text, "") << "no typed character reaches the window below, not even the closing one";
  Key('K', "k");
  EXPECT_EQ(sink->text, "k") << "once closed, the window takes text again";
}

TEST_F(MenuTest, ChordsAndCommandKeysReachNeitherTheMenuNorTheWindowBelow) {
  Open(FileMenu());
  // Ctrl+S is no access key, and Delete, F2 and F11 are no menu keys: the menu ignores them, and since
  // an open menu owns the keyboard, the window's commands and its focused widget never see them either.
  for (const auto& [key, modifiers] : {std::pair<uint32_t, uint8_t>{'S', Modifier::Ctrl},
                                       {Vk::Delete, 0},
                                       {Vk::F1 + 1, 0},
                                       {Vk::F1 + 10, 0}}) {
    // true means the key was handled; the loop checks it for each of Ctrl+S, Delete, F2 (F1 + 1)
    // and F11 (F1 + 10).
    EXPECT_TRUE(Key(key, {}, modifiers)) << key;
  }
  EXPECT_TRUE(menu.IsOpen());
  EXPECT_TRUE(invoked.empty());
  EXPECT_EQ(sink->keys, 0);
  menu.Close();
  Drain();
  // With the menu gone, Delete reaches the sink, which counts it and leaves it unhandled, so Key
  // returns false.
  EXPECT_FALSE(Key(Vk::Delete));
  EXPECT_EQ(sink->keys, 1) << "once the menu is gone, keys reach the window again";
}

// 'b' invokes radio B of group 1: A in that group is cleared and C in group 2 keeps its check. The
// second menu's Enter toggles the check item from false to true, so both recorded states are true.
TEST_F(MenuTest, CheckTogglesAndRadioClearsOnlyItsGroupInItsLevel) {
  Open({MenuItem::Check(1, "&Check", {}, 0, false), MenuItem::Radio(2, "&A", {}, 0, 1, true),
        MenuItem::Radio(3, "&B", {}, 0, 1, false), MenuItem::Radio(4, "&C", {}, 0, 2, true)});
  // The panel is taken before the key closes the menu, and it is read before Drain.
  MenuPanel* panel = Session().PanelAt(0);
  Key('B', "b");
  // The panel lives until the posted queue drops it.
  EXPECT_FALSE(panel->Items()[1].checked);
  EXPECT_TRUE(panel->Items()[2].checked);
  EXPECT_TRUE(panel->Items()[3].checked) << "group 2 is untouched";
  Drain();
  Open({MenuItem::Check(1, "&Check", {}, 0, false)});
  Key(Vk::Enter);
  Drain();
  EXPECT_EQ(invoked, (std::vector<int>{3, 1}));
  EXPECT_EQ(invokedChecked, (std::vector<bool>{true, true}));
}

// A separator (1), a disabled item (2), an index past the end (99) and the disabled item's access
// key 'd' all leave the menu open and invoke nothing.
TEST_F(MenuTest, DisabledItemsAndSeparatorsDoNothing) {
  Open(FileMenu(), false);
  Session().Invoke(0, 1, InvokeSource::Keyboard);
  Session().Invoke(0, 2, InvokeSource::Keyboard);
  Session().Invoke(0, 99, InvokeSource::Keyboard);
  Key('D', "d");
  EXPECT_TRUE(menu.IsOpen());
  Drain();
  EXPECT_TRUE(invoked.empty());
}

// --- Pointer ---

TEST_F(MenuTest, HoveringASubmenuRowOpensItAfterTheDelay) {
  // The hover highlights the row at once; the submenu opens only once the hand-advanced clock has
  // passed 0.3 s, and by 0.36 s it is open.
  Open(WithSubmenu(), false);
  Hover(0, 1);
  EXPECT_EQ(Hot(0), 1);
  Testing::AdvanceHeadlessClock(0.3);
  EXPECT_EQ(Levels(), 1);
  Testing::AdvanceHeadlessClock(0.06);
  ASSERT_EQ(Levels(), 2);
  EXPECT_EQ(Hot(1), -1) << "a submenu opened by the pointer highlights nothing";
  // Into the submenu and onto one of its rows: the parent's row stays highlighted.
  Hover(1, 1);
  EXPECT_EQ(Hot(1), 1);
  EXPECT_EQ(Hot(0), 1);
  // Back to another row of the root: the submenu closes.
  Hover(0, 0);
  EXPECT_EQ(Levels(), 1);
}

// Moving to another row before the delay ends cancels the pending open; even a full second later
// only the root level is open, with the new row highlighted.
TEST_F(MenuTest, LeavingTheSubmenuRowBeforeTheDelayCancelsIt) {
  Open(WithSubmenu(), false);
  Hover(0, 1);
  Testing::AdvanceHeadlessClock(0.2);
  Hover(0, 2);
  Testing::AdvanceHeadlessClock(1);
  EXPECT_EQ(Levels(), 1);
  EXPECT_EQ(Hot(0), 2);
}

TEST_F(MenuTest, NoHoverDelayOpensAtOnce) {
  // With a zero delay the hover opens the submenu without any clock advance.
  menu.hoverDelay = 0;
  Open(WithSubmenu(), false);
  Hover(0, 1);
  EXPECT_EQ(Levels(), 2);
}

// 0.4 s is past the delay. A click on the submenu's row 1 invokes id 22 once the queue drains.
TEST_F(MenuTest, ClickingARowInvokesItAfterClose) {
  Open(WithSubmenu(), false);
  Hover(0, 1);
  Testing::AdvanceHeadlessClock(0.4);
  ASSERT_EQ(Levels(), 2);
  Click(1, 1);
  EXPECT_FALSE(menu.IsOpen());
  Drain();
  EXPECT_EQ(invoked, (std::vector<int>{22}));
}

TEST_F(MenuTest, PointerInputReachesTheLevelUnderItWhicheverPopupReceivesIt) {
  // With the grab on the root popup every event arrives there, in its coordinates.
  Open(WithSubmenu(), false);
  // Invoking a submenu row with the pointer source opens it without any hover delay.
  Session().Invoke(0, 1, InvokeSource::Pointer);
  ASSERT_EQ(Levels(), 2);
  const Rect root = Session().PopupAt(0)->ClientScreenRect();
  const Rect sub = Session().PopupAt(1)->ClientScreenRect();
  // This is the middle of the submenu's row 0, expressed in the root popup's coordinates: the
  // submenu's offset from the root plus x = 60 and the row's top plus 16, half of the 32-DIP row.
  const Point inSubmenu{sub.x - root.x + 60, sub.y - root.y + Session().PanelAt(1)->RowTop(0) + 16};
  Native(0).Move(inSubmenu);
  EXPECT_EQ(Hot(1), 0);
  Native(0).Press(inSubmenu);
  Native(0).Release(inSubmenu);
  Drain();
  EXPECT_EQ(invoked, (std::vector<int>{21}));
}

TEST_F(MenuTest, PressOutsideClosesUnlessTheCallbackKeepsIt) {
  Open(FileMenu());
  EXPECT_TRUE(HeadlessWindow::Of(*Session().PopupAt(0)).captured) << "the root level holds the pointer";
  std::vector<Point> presses;
  bool keep = true;
  // The callback gets the press in screen coordinates, and its return value decides whether the
  // menu stays open.
  Session().SetOnOutsidePress([&](Point at) {
    presses.push_back(at);
    return keep;
  });
  const Rect root = Session().PopupAt(0)->ClientScreenRect();
  // (-20, -20) in the root popup is (root.x - 20, root.y - 20) on screen, as the callback records.
  // A right press is reported the same way.
  Native(0).Press(Point{-20, -20}, PointerButton::Right);
  EXPECT_TRUE(menu.IsOpen());
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0], (Point{root.x - 20, root.y - 20}));
  keep = false;
  // The popup pointer is kept because the press closes the session; the hidden state and the
  // released capture are checked on it afterwards.
  MenuPopup* popup = Session().PopupAt(0);
  Native(0).Press(Point{-20, -20});
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_FALSE(popup->IsShown());
  EXPECT_FALSE(HeadlessWindow::Of(*popup).captured) << "closing releases the pointer";
  Drain();
  EXPECT_TRUE(invoked.empty());
}

// Losing the root popup's capture closes every level at once, and onClosed runs once for the whole
// session.
TEST_F(MenuTest, LosingTheGrabClosesTheMenu) {
  Open(WithSubmenu());
  Key(Vk::Down);
  Key(Vk::Right);
  Native(0).LoseCapture();
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_EQ(closings, 1);
}

// A second ShowAt ends the first session, which counts one closing, and opens a new one with the
// three items of WithSubmenu.
TEST_F(MenuTest, ShowingAgainClosesTheSessionBefore) {
  Open(FileMenu());
  Open(WithSubmenu());
  EXPECT_EQ(closings, 1);
  EXPECT_TRUE(menu.IsOpen());
  EXPECT_EQ(Session().PanelAt(0)->Items().size(), 3u);
}

// --- Placement ---

TEST_F(MenuTest, MenuNearTheRightEdgeOpensItsSubmenuToTheLeft) {
  const Rect work = Testing::kHeadlessWorkArea;
  // The root is asked to open only 100 DIPs from the right edge of the work area.
  Open(WithSubmenu(), true, Point{work.Right() - 100, 200});
  const Rect root = Session().PopupAt(0)->ClientScreenRect();
  EXPECT_EQ(root.Right(), work.Right()) << "the root is pulled back inside the work area";
  Key(Vk::Down);
  Key(Vk::Right);
  ASSERT_EQ(Levels(), 2);
  const Rect sub = Session().PopupAt(1)->ClientScreenRect();
  EXPECT_EQ(sub.Right(), root.x);
  // The submenu's top is row 1's top less the padding, so its first row lines up with the row that
  // opened it.
  EXPECT_EQ(sub.y, root.y + Session().PanelAt(0)->RowTop(1) - kMenuPadding);
}

// Forty rows (1,288 DIPs) in a 1,080-high work area: the menu shows what fits and scrolls the rest.
TEST_F(MenuTest, AMenuTallerThanTheScreenFitsItAndScrolls) {
  // Forty rows with padding make 4 + 40 * 32 + 4 = 1288 DIPs, so the popup takes the full
  // work-area height from its top and can scroll by 1288 - 1080 = 208. The last row is turned into
  // a submenu to test placement at the bottom.
  std::vector<MenuItem> items;
  for (int id = 1; id <= 40; ++id) items.push_back(MenuItem::Command(id, "Item " + std::to_string(id)));
  items.back().kind = MenuItemKind::Submenu;
  items.back().children = {MenuItem::Command(41, "Inner")};
  Open(std::move(items), true, Point{150, 150});
  const Rect work = Testing::kHeadlessWorkArea;
  MenuPanel& panel = *Session().PanelAt(0);
  const Rect frame = Session().PopupAt(0)->ClientScreenRect();
  EXPECT_EQ(frame.y, work.y);
  EXPECT_EQ(frame.height, work.height);
  EXPECT_EQ(panel.ScrollOffset(), 0);
  EXPECT_EQ(panel.MaxScroll(), 4 + 40 * 32 + 4 - work.height);

  Key(Vk::End);  // the last row comes into view, and a press there reaches it
  EXPECT_EQ(Hot(), 39);
  EXPECT_EQ(panel.ScrollOffset(), panel.MaxScroll());
  Key(Vk::Right);
  ASSERT_EQ(Levels(), 2);
  // The submenu follows the row where it is drawn, so the scroll offset is subtracted from the
  // row's top.
  EXPECT_EQ(Session().PopupAt(1)->ClientScreenRect().y,
            frame.y + panel.RowTop(39) - panel.ScrollOffset() - kMenuPadding);
  Key(Vk::Left);
  Key(Vk::Up);
  // The point is taken while the menu is scrolled to the end; the strip press below brings back
  // that offset, so the same point hits row 38 (id 39) again.
  const Point row38{60, panel.RowTop(38) - panel.ScrollOffset() + kMenuRowHeight / 2};
  Key(Vk::Home);
  EXPECT_EQ(panel.ScrollOffset(), 0);
  // Only the lower arrow strip shows at the top.
  Testing::RecordingCanvas canvas;
  Native(0).Paint(canvas);
  std::vector<char32_t> glyphs;
  for (const auto& call : canvas.Calls("DrawIcon")) glyphs.push_back(call.codePoint);
  EXPECT_EQ(std::count(glyphs.begin(), glyphs.end(), U'\uE70D'), 1);
  EXPECT_EQ(std::count(glyphs.begin(), glyphs.end(), U'\uE70E'), 0);

  // One wheel notch down scrolls three rows, 96 DIPs; the pointer resting at y = 500 then
  // highlights whichever row is under it.
  WheelEvent wheel;
  wheel.position = Point{60, 500};
  wheel.deltaY = -1;
  Native(0).Scroll(wheel);
  EXPECT_EQ(panel.ScrollOffset(), 3 * kMenuRowHeight);
  EXPECT_EQ(Hot(), panel.RowAt(500)) << "the row that came under the resting pointer lights up";
  // A press on the lower arrow strip scrolls a page, up to the end.
  Native(0).Press(Point{60, work.height - kMenuScrollBand / 2});
  Native(0).Release(Point{60, work.height - kMenuScrollBand / 2});
  EXPECT_EQ(panel.ScrollOffset(), panel.MaxScroll());
  EXPECT_TRUE(invoked.empty());
  Native(0).Press(row38);
  Native(0).Release(row38);
  Drain();
  EXPECT_EQ(invoked, (std::vector<int>{39}));
}

// With the root at y = 200, row 1 starts at 4 + 32 = 36, and less the padding of 4 that gives
// root.y + 32; horizontally the submenu overlaps its parent's right edge by 2.
TEST_F(MenuTest, SubmenuOpensBesideItsRowOverlappingTheParent) {
  Open(WithSubmenu(), true, Point{200, 200});
  Key(Vk::Down);
  Key(Vk::Right);
  const Rect root = Session().PopupAt(0)->ClientScreenRect();
  const Rect sub = Session().PopupAt(1)->ClientScreenRect();
  EXPECT_EQ(sub.x, root.Right() - 2);
  EXPECT_EQ(sub.y, root.y + 32);
}

TEST(PopupPlacementTest, FlipsAndClampsIntoTheWorkArea) {
  const Rect work{0, 0, 1000, 800};
  struct Case {
    Rect anchor;
    Size popup;
    PopupSide side;
    Point expected;
  };
  // Traces: 700 + 20 + 300 > 800, so the popup flips to 700 - 300 = 400. 200 + 20 + 700 passes the
  // bottom and 200 - 700 passes the top, so it is clamped to 800 - 700 = 100. 900 + 200 > 1000
  // pulls x to 800. Beside places the popup at 100 + 300 = 400, flips it to 600 - 200 = 400, and
  // 700 + 300 > 800 moves it up to 500.
  const std::vector<Case> cases = {
      {{100, 100, 50, 20}, {200, 300}, PopupSide::Below, {100, 120}},   // fits below
      {{100, 700, 50, 20}, {200, 300}, PopupSide::Below, {100, 400}},   // flips above
      {{100, 200, 50, 20}, {200, 700}, PopupSide::Below, {100, 100}},   // no room above: clamped
      {{900, 100, 50, 20}, {200, 300}, PopupSide::Below, {800, 120}},   // pulled in from the right
      {{100, 100, 300, 1}, {200, 300}, PopupSide::Beside, {400, 100}},  // fits to the right
      {{600, 100, 300, 1}, {200, 300}, PopupSide::Beside, {400, 100}},  // flips to the left
      {{600, 700, 300, 1}, {200, 300}, PopupSide::Beside, {400, 500}},  // and moves up
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlacePopup(c.anchor, c.popup, c.side, work), c.expected)
        << c.anchor.x << "," << c.anchor.y << " side " << static_cast<int>(c.side);
  }
  // An empty work area turns off flipping and clamping: the popup opens at the anchor's
  // bottom-left corner, (900, 720).
  EXPECT_EQ(PlacePopup({900, 700, 50, 20}, {200, 300}, PopupSide::Below, Rect{}), (Point{900, 720}))
      << "without a work area the anchor's corner stays";
}

}  // namespace
}  // namespace Quarlo::Widget::Input
