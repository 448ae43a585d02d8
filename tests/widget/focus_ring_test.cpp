// Every control a user reaches with Tab shows where the keyboard is: the focus ring appears when the focus
// came from the keyboard and not when it came from the pointer.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "support/fake_host.h"
#include "widget/input/button.h"
#include "widget/input/check_box.h"
#include "widget/input/combo_box.h"
#include "widget/input/hotkey_box.h"
#include "widget/input/radio_button.h"
#include "widget/input/slider.h"
#include "widget/scroll_viewer.h"
#include "widget/stack.h"
#include "widget/theme.h"

namespace Quarlo::Widget {
namespace {

using Testing::FakeHost;

struct ControlCase {
  const char* name;
  std::function<std::unique_ptr<Widget>()> make;
};

int RingStrokes(FakeHost& host) {
  host.Advance(1);
  const Color ring = host.GetTheme().Get(ThemeColor::StrongForeground);
  int strokes = 0;
  for (const auto& call : host.Paint().Calls("StrokeRoundedRect"))
    strokes += call.color == ring && call.value == 2;
  return strokes;
}

TEST(FocusRing, EveryTabStopShowsKeyboardFocus) {
  const ControlCase cases[] = {
      {"button", [] { return std::make_unique<Input::Button>("OK"); }},
      {"check box", [] { return std::make_unique<Input::CheckBox>("Ask before deleting"); }},
      {"radio button", [] { return std::make_unique<Input::RadioButton>("Light", "theme"); }},
      {"combo box",
       [] {
         auto combo = std::make_unique<Input::ComboBox>();
         combo->SetItems({"Same as the system", "Light", "Dark"});
         combo->SetSelected(0);
         return combo;
       }},
      {"slider", [] { return std::make_unique<Input::Slider>(); }},
      {"hotkey box", [] { return std::make_unique<Input::HotkeyBox>(); }},
  };
  for (const ControlCase& c : cases) {
    FakeHost host;
    host.SetClientSize({400, 200});
    auto* root = host.SetRoot(std::make_unique<Stack>(true, 8));
    root->SetHorizontalAlignment(Alignment::Start);
    root->SetVerticalAlignment(Alignment::Start);
    Widget* control = root->AddChild(c.make());
    control->SetWidth(200);
    host.Paint();
    ASSERT_TRUE(control->Focus(FocusReason::Pointer)) << c.name;
    EXPECT_EQ(RingStrokes(host), 0) << c.name << ": focused by the pointer";
    ASSERT_TRUE(control->Focus(FocusReason::Keyboard)) << c.name;
    EXPECT_EQ(RingStrokes(host), 1) << c.name << ": focused by the keyboard";
  }
}

// A check box at a scroll viewer's left edge, stretched to its width: the viewport clips what is painted
// outside it, so the ring is drawn inside where it would be cut, and every side of it shows.
TEST(FocusRing, AControlAtAViewportsEdgeShowsEveryRingSide) {
  FakeHost host;
  host.SetClientSize({400, 200});
  auto* viewer = host.SetRoot(std::make_unique<ScrollViewer>());
  auto* column = viewer->AddChild(std::make_unique<Stack>(true, 8));
  Widget* box = column->AddChild(std::make_unique<Input::CheckBox>("Ask before deleting"));
  host.Paint();
  ASSERT_TRUE(box->Focus(FocusReason::Keyboard));
  host.Advance(1);
  const Rect viewport = viewer->VisibleBoundsInWindow();
  int rings = 0;
  for (const auto& call : host.Paint().Calls("StrokeRoundedRect")) {
    if (call.color != host.GetTheme().Get(ThemeColor::StrongForeground) || call.value != 2) continue;
    ++rings;
    const Rect& ring = call.windowRect;
    const float half = call.value / 2;
    EXPECT_GE(ring.x - half, viewport.x);
    EXPECT_GE(ring.y - half, viewport.y);
    EXPECT_LE(ring.Right() + half, viewport.Right());
    EXPECT_GT(ring.width, 0);
    EXPECT_GT(ring.height, 0);
  }
  EXPECT_EQ(rings, 1);
}

}  // namespace
}  // namespace Quarlo::Widget
