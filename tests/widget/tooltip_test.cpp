// Tooltips on headless windows: the host's timing (rest for the delay, stay within the widget, show at
// once soon after one hid, hide on press, key, wheel, leave and deactivation) and the presenter's popup.

#include "widget/input/tooltip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/headless_window.h"
#include "widget/events.h"
#include "widget/input/virtual_keys.h"
#include "widget/window.h"

namespace Quarlo::Widget::Input {
namespace {

using Testing::AdvanceHeadlessClock;
using Testing::HeadlessWindow;

// A widget at a fixed place with an optional tooltip.
class Tip : public Widget {
 public:
  // The tooltip text goes into the inherited toolTip field. An empty string gives the widget no
  // text of its own, so hovering it falls back to an ancestor's tooltip.
  Tip(Rect slot, std::string tip) : slot(slot) { toolTip = std::move(tip); }
  // Desired size is ignored. Each child is placed by its slot in ArrangeOverride, not by
  // measurement.
  Size MeasureOverride(Size) override { return {}; }
  void ArrangeOverride(Size) override {
    // Every child is cast to Tip to read its slot, so only Tip children may be added. Slots are
    // relative to the parent, so inner sits at window (10, 10)-(30, 30).
    for (const auto& child : Children()) child->Arrange(static_cast<Tip*>(child.get())->slot);
  }
  // Answering true means the press is handled by this widget.
  bool OnPointerDown(const PointerEvent&) override { return true; }
  Rect slot;
};

// One call of the tooltip handler with a widget: the text it was given and the point it was asked
// to show at.
struct Shown {
  std::string text;
  Point at;
};

class TooltipTimingTest : public ::testing::Test {
 protected:
  // Layout: first covers window (0, 0)-(100, 50), second sits right beside it at (100, 0)-(200,
  // 50), and inner lies inside first. The root has no text.
  void SetUp() override {
    window.Options().size = Size{400, 300};
    auto root = std::make_unique<Tip>(Rect{0, 0, 400, 300}, "");
    first = root->AddChild(std::make_unique<Tip>(Rect{0, 0, 100, 50}, "First"));
    second = root->AddChild(std::make_unique<Tip>(Rect{100, 0, 100, 50}, "Second"));
    inner = first->AddChild(std::make_unique<Tip>(Rect{10, 10, 20, 20}, ""));
    window.SetRoot(std::move(root));
    ASSERT_TRUE(window.Create(window.Options()));
    window.Show(true);
    window.UpdateLayout();
    // A non-null widget means the window asks for a tooltip to be shown; null means it asks for
    // the shown one to be hidden.
    window.SetToolTipHandler([this](Widget* w, const std::string& text, Point at) {
      if (w) {
        shown.push_back(Shown{text, at});
      } else {
        ++hides;
      }
    });
  }
  HeadlessWindow& Native() { return HeadlessWindow::Of(window); }

  Window window;
  Tip* first = nullptr;
  Tip* second = nullptr;
  Tip* inner = nullptr;
  std::vector<Shown> shown;
  int hides = 0;
};

TEST_F(TooltipTimingTest, ShowsAfterThePointerRestsForTheDelay) {
  Native().Move(Point{20, 5});
  AdvanceHeadlessClock(0.3);
  Native().Move(Point{25, 5});  // moving before any tooltip shows starts the wait again
  AdvanceHeadlessClock(0.4);
  EXPECT_TRUE(shown.empty());
  // 0.51 s after the last move the tooltip is shown, so the delay lies between 0.4 and 0.51 s. The
  // position reported is the last pointer position, not the first.
  AdvanceHeadlessClock(0.11);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "First");
  EXPECT_EQ(shown[0].at, (Point{25, 5}));
  EXPECT_TRUE(window.IsToolTipShown());
}

// Pointer (15, 15) lies inside inner's window rectangle (10, 10)-(30, 30). Moves that stay within
// the same tooltip's widget neither hide nor show again.
TEST_F(TooltipTimingTest, AWidgetWithoutTextShowsItsAncestorsTooltipAndMovesKeepIt) {
  Native().Move(Point{15, 15});  // over inner, which has no text of its own
  AdvanceHeadlessClock(0.6);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "First");
  Native().Move(Point{16, 16});
  AdvanceHeadlessClock(1);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(hides, 0);
}

TEST_F(TooltipTimingTest, TheNextWidgetSoonAfterShowsAtOnce) {
  Native().Move(Point{20, 5});
  AdvanceHeadlessClock(0.6);
  // Crossing into second hides first's tooltip at once, before any time passes.
  Native().Move(Point{120, 5});
  EXPECT_EQ(hides, 1);
  // A zero advance is enough: within the reshow window the next tooltip needs no delay.
  AdvanceHeadlessClock(0);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].text, "Second");
  // Away from both, for longer than the reshow window: the full delay again.
  Native().Move(Point{300, 200});
  AdvanceHeadlessClock(1);
  Native().Move(Point{20, 5});
  AdvanceHeadlessClock(0.4);
  EXPECT_EQ(shown.size(), 2u);
  AdvanceHeadlessClock(0.2);
  EXPECT_EQ(shown.size(), 3u);
}

// Each hider is run twice: once while a tooltip is shown and once while one is still waiting for
// its delay.
TEST_F(TooltipTimingTest, PressKeyWheelLeaveAndDeactivationHideAndCancel) {
  const std::vector<std::function<void()>> hiders = {
      [&] {
        Native().Press(Point{20, 5});
      },
      [&] {
        KeyEvent e;
        e.key = Vk::Down;
        Native().KeyDown(e);
      },
      [&] {
        Native().Scroll(WheelEvent{Point{20, 5}, 0, 1});
      },
      [&] { Native().Leave(); },
      [&] { Native().SetActive(false); },
  };
  for (size_t i = 0; i < hiders.size(); ++i) {
    // Each round starts active, with any press from the previous case released. The pointer then
    // waits away for 1 s so the reshow window has passed, and rests 0.6 s on first so its tooltip
    // is shown.
    Native().SetActive(true);
    Native().Release(Point{300, 200});
    Native().Move(Point{300, 200});
    AdvanceHeadlessClock(1);
    Native().Move(Point{20, 5});
    AdvanceHeadlessClock(0.6);
    ASSERT_TRUE(window.IsToolTipShown()) << "case " << i;
    hiders[i]();
    EXPECT_FALSE(window.IsToolTipShown()) << "case " << i;
    // A pending one is cancelled too.
    const size_t before = shown.size();
    Native().SetActive(true);
    // Moving to second right after the hide would otherwise show its tooltip without delay. The
    // hider runs before the clock advances, so that pending show must be dropped.
    Native().Move(Point{120, 5});
    hiders[i]();
    AdvanceHeadlessClock(1);
    EXPECT_EQ(shown.size(), before) << "case " << i;
  }
}

// --- The presenter ---

HeadlessWindow* TipWindow() {
  // The presenter's popup is found by its window title; null if no such window exists.
  for (HeadlessWindow* w : Testing::LiveWindows()) {
    if (w->Owner().Options().title == "Tooltip") return w;
  }
  return nullptr;
}

TEST(TooltipPresenterTest, ShowsBelowThePointerAndHidesAfterItsTime) {
  Window window;
  window.Options().size = Size{400, 300};
  window.Options().hasPosition = true;
  window.Options().position = Point{100, 100};
  auto root = std::make_unique<Tip>(Rect{0, 0, 400, 300}, "");
  root->AddChild(std::make_unique<Tip>(Rect{0, 0, 100, 50}, "Open a picture"));
  window.SetRoot(std::move(root));
  ASSERT_TRUE(window.Create(window.Options()));
  window.Show(true);
  window.UpdateLayout();
  // The test's numbers imply the fields: a 320 maximum width, a 4 s base time, and a 12 / 20
  // offset from the pointer.
  InstallTooltips(window, TooltipOptions{320, 4, 12, 20});
  HeadlessWindow& native = HeadlessWindow::Of(window);
  native.Move(Point{30, 10});
  Testing::AdvanceHeadlessClock(0.6);
  HeadlessWindow* tip = TipWindow();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->visible);
  // The popup is shown without taking activation from the owner window.
  EXPECT_EQ(tip->active, false);
  // Screen position = window origin + pointer + offset: x = 100 + 30 + 12, y = 100 + 10 + 20.
  EXPECT_EQ(tip->bounds.x, 100 + 30 + 12);
  EXPECT_EQ(tip->bounds.y, 100 + 10 + 20);
  EXPECT_GT(tip->bounds.width, 20);
  EXPECT_LE(tip->bounds.width, 320);
  // It showed 0.5 s after the move; "Open a picture" is 14 characters, so it stays 4.7 s.
  Testing::AdvanceHeadlessClock(4.5);
  // Shown at 0.5 s, so at 5.1 s it has been up 4.6 s, under the 4.7 s of 4 + 14 × 0.05. After 0.2
  // s more it has been up 4.8 s and is gone.
  EXPECT_TRUE(tip->visible);
  Testing::AdvanceHeadlessClock(0.2);
  EXPECT_FALSE(tip->visible);
  EXPECT_FALSE(window.IsToolTipShown());
}

TEST(TooltipPresenterTest, TimeGrowsWithTheTextUpToThirtySeconds) {
  // The expectations fit base + 0.05 s per character, capped at 30: 4 + 100 × 0.05 = 9, and 4 +
  // 1000 × 0.05 = 54, capped to 30.
  EXPECT_DOUBLE_EQ(TooltipSeconds(std::string(100, 'x'), 4), 9);
  EXPECT_DOUBLE_EQ(TooltipSeconds(std::string(1000, 'x'), 4), 30);
  EXPECT_DOUBLE_EQ(TooltipSeconds("", 4), 4);
  // Two characters give 4 + 2 × 0.05 = 4.1. Counting their six UTF-8 bytes would give 4.3.
  EXPECT_DOUBLE_EQ(TooltipSeconds("한글", 4), 4.1) << "characters, not bytes";
}

}  // namespace
}  // namespace Quarlo::Widget::Input
