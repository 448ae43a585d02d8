// Slider: snapping and clamping, keys, wheel, dragging under capture (from the thumb and from the track),
// both orientations, accessibility and the disabled state.

#include "widget/input/slider.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/fake_host.h"
#include "support/input_events.h"
#include "widget/input/virtual_keys.h"
#include "widget/theme.h"

namespace Quarlo::Widget::Input {
namespace {

using Testing::FakeHost;
using Testing::Key;
using Testing::Pointer;

// A slider filling a window of 220 × 32 (horizontal) or 32 × 220 (vertical): 200 DIPs of thumb travel.
struct Hosted {
  // Stays alive with the slider it hosts, since the slider is owned through SetRoot and only
  // borrowed below.
  FakeHost host;
  Slider* slider;
  // Every value passed to onValueChanged, in order, so tests can check both what was reported and
  // how often.
  std::vector<double> told;

  explicit Hosted(ControlOrientation orientation = ControlOrientation::Horizontal) {
    host.SetClientSize(orientation == ControlOrientation::Horizontal ? Size{220, 32} : Size{32, 220});
    slider = host.SetRoot(std::make_unique<Slider>(orientation));
    // The lambda holds this, so a Hosted must stay where it was built for as long as the slider
    // can report.
    slider->onValueChanged = [this](double v) { told.push_back(v); };
    // One paint before any input lays the slider out at the window's size, so pointer positions
    // below map against 200 DIPs of travel, from x 10 to x 210.
    host.Paint();
  }
};

TEST(Slider, ValuesAreClampedAndSnappedToTheSmallStep) {
  struct Case {
    double smallChange;
    double set;
    double expected;
  };
  // With step 2, 3.1 becomes 4 and 2.9 becomes 2, and 3 (1.5 steps) becomes 4, so ties go up. With
  // step 3, both 9.8 and 10 become 9: the maximum is reached only if it falls on a step. A step of
  // 0 only clamps.
  const Case cases[] = {
      {2, 3.1, 4}, {2, 2.9, 2}, {2, 3, 4},     {2, -5, 0},  {2, 11, 10},
      {3, 9.8, 9}, {3, 10, 9},  {0, 3.1, 3.1}, {0, 12, 10}, {0, -1, 0},
  };
  for (const Case& c : cases) {
    Slider slider;
    slider.SetRange(0, 10);
    slider.smallChange = c.smallChange;
    slider.SetValue(c.set);
    EXPECT_DOUBLE_EQ(slider.Value(), c.expected) << c.smallChange << " " << c.set;
  }
  Slider slider;
  slider.SetValue(std::nan(""));
  // The default range starts at 0, so the NaN here lands on 0.
  EXPECT_EQ(slider.Value(), 0) << "NaN stands for the minimum";
}

TEST(Slider, SetValueReportsOnlyChanges) {
  Hosted h;
  h.slider->SetValue(40);
  h.slider->SetValue(40);
  // 400 clamps to 100, and 100 is what is reported. The repeated 40 reports nothing.
  h.slider->SetValue(400);
  EXPECT_EQ(h.told, (std::vector<double>{40, 100}));
  EXPECT_EQ(h.host.CountEvents(AutomationEvent::RangeValueChanged, h.slider), 2);
}

TEST(Slider, SetRangeKeepsTheValueInsideAndOnAStep) {
  Hosted h;
  h.slider->SetValue(70);
  h.slider->SetRange(0, 50);
  EXPECT_EQ(h.slider->Value(), 50);
  // The reversed range 10..5 collapses to 10..10, which also forces the value up from 50 to 10.
  h.slider->SetRange(10, 5);
  EXPECT_EQ(h.slider->Maximum(), 10) << "a maximum below the minimum is the minimum";
  EXPECT_EQ(h.slider->Value(), 10);
  h.slider->SetRange(0, 100);
  EXPECT_EQ(h.told, (std::vector<double>{70, 50, 10}));
  // Widening to 0..100 leaves the value at 10, so there is no fourth callback, yet an automation
  // event still follows the range change.
  EXPECT_EQ(h.host.CountEvents(AutomationEvent::RangeValueChanged, h.slider), 4)
      << "the last range change too";
}

TEST(Slider, KeysStepByTheEffectiveChanges) {
  struct Case {
    uint32_t key;
    double expected;  // from 50 in 0..100 without set steps
  };
  // In 0..100 the effective steps are 10 for the page keys and 1 for the arrows. Up and Right
  // raise the value, Left and Down lower it.
  const Case cases[] = {
      {Vk::PageUp, 60}, {Vk::PageDown, 40}, {Vk::End, 100}, {Vk::Home, 0},
      {Vk::Up, 51},     {Vk::Right, 51},    {Vk::Left, 49}, {Vk::Down, 49},
  };
  for (const Case& c : cases) {
    Hosted h;
    h.slider->SetValue(50);
    EXPECT_TRUE(h.host.KeyDown(Key(c.key))) << c.key;  // the slider is the only focusable widget
    EXPECT_DOUBLE_EQ(h.slider->Value(), c.expected) << c.key;
  }
  Hosted h;
  h.slider->SetValue(50);
  // Modified arrows and Tab are refused, so they stay with the host.
  EXPECT_FALSE(h.slider->OnKeyDown(Key(Vk::Up, Modifier::Shift)));
  EXPECT_FALSE(h.slider->OnKeyDown(Key(Vk::Tab)));
  h.slider->smallChange = 5;
  h.slider->largeChange = 25;
  h.slider->OnKeyDown(Key(Vk::PageUp));
  h.slider->OnKeyDown(Key(Vk::Right));
  // 50 plus the large step of 25 is 75, and the small step of 5 then gives 80.
  EXPECT_DOUBLE_EQ(h.slider->Value(), 80);
}

TEST(Slider, DefaultStepsAreAHundredthAndATenthOfTheRange) {
  Hosted h;
  h.slider->SetRange(0, 10);
  h.slider->OnKeyDown(Key(Vk::PageUp));
  EXPECT_DOUBLE_EQ(h.slider->Value(), 1);
  // One notch up is one small step, 0.1 in 0..10, so 1 becomes 1.1. Two notches down then give
  // 0.9.
  h.host.Wheel(Testing::Notches({100, 16}, 1));
  EXPECT_DOUBLE_EQ(h.slider->Value(), 1.1) << "no snapping without a small step";
  h.host.Wheel(Testing::Notches({100, 16}, -2));
  EXPECT_DOUBLE_EQ(h.slider->Value(), 0.9);
  WheelEvent sideways = Testing::Notches({100, 16}, 0);
  sideways.deltaX = 1;
  // A purely horizontal wheel turn is refused, even on a horizontal slider.
  EXPECT_FALSE(h.slider->OnWheel(sideways));
}

TEST(Slider, PressOnTheTrackJumpsAndDragFollowsUnderCapture) {
  Hosted h;
  h.host.PointerDown(Pointer({110, 16}));
  // x 110 is 100 DIPs into the travel that starts at x 10, half of 200, so the value is 50.
  EXPECT_DOUBLE_EQ(h.slider->Value(), 50) << "the thumb centre goes to the pointer";
  EXPECT_TRUE(h.slider->IsDragging());
  EXPECT_EQ(h.host.Captured(), h.slider);
  // Outside the slider the drag goes on and clamps.
  h.host.PointerMove(Pointer({500, 300}, PointerButton::None));
  EXPECT_DOUBLE_EQ(h.slider->Value(), 100);
  h.host.PointerMove(Pointer({60, 16}, PointerButton::None));
  // x 60 is 50 of the 200 DIPs of travel, so the value is 25.
  EXPECT_DOUBLE_EQ(h.slider->Value(), 25);
  h.host.PointerUp(Pointer({60, 16}));
  EXPECT_FALSE(h.slider->IsDragging());
  h.host.PointerMove(Pointer({200, 16}, PointerButton::None));
  EXPECT_DOUBLE_EQ(h.slider->Value(), 25) << "moves after the release do not drag";
}

TEST(Slider, PressOnTheThumbKeepsWhereItWasGrabbed) {
  Hosted h;
  h.slider->SetValue(50);  // thumb centre at x 110
  // The pointer is 6 DIPs right of the thumb centre. The drag keeps that offset rather than
  // centring the thumb.
  h.host.PointerDown(Pointer({116, 16}));
  EXPECT_DOUBLE_EQ(h.slider->Value(), 50) << "grabbing off-centre does not move it";
  h.host.PointerMove(Pointer({136, 16}, PointerButton::None));
  // Moving to x 136 puts the centre at x 130, which is 120 of 200 DIPs, so the value is 60.
  EXPECT_DOUBLE_EQ(h.slider->Value(), 60);
}

TEST(Slider, LosingCaptureEndsTheDrag) {
  Hosted h;
  h.host.PointerDown(Pointer({110, 16}));
  // A capture loss takes the place of a release here, and afterwards moves are not even handled.
  h.host.CaptureChanged();
  EXPECT_FALSE(h.slider->IsDragging());
  EXPECT_FALSE(h.slider->OnPointerMove(Pointer({200, 16}, PointerButton::None)));
  EXPECT_DOUBLE_EQ(h.slider->Value(), 50);
}

TEST(Slider, VerticalSliderRunsFromTheBottomUp) {
  Hosted h(ControlOrientation::Vertical);
  // Value 0 sits at the bottom end of the travel, y 210.
  EXPECT_EQ(h.slider->ThumbCentre(), (Point{16, 210}));
  h.host.PointerDown(Pointer({16, 60}));
  // y 60 is 150 DIPs above y 210, so the value is 75 of 100.
  EXPECT_DOUBLE_EQ(h.slider->Value(), 75);
  EXPECT_EQ(h.slider->ThumbCentre(), (Point{16, 60}));
  EXPECT_EQ(h.slider->Orientation(), Orientation::Vertical);
  EXPECT_EQ(Slider().Orientation(), Orientation::Horizontal);
  // The desired size is 160 DIPs along the track and 32 across it, in either orientation.
  EXPECT_EQ(h.slider->Measure({kUnbounded, kUnbounded}), (Size{32, 160}));
  EXPECT_EQ(Slider().Measure({kUnbounded, kUnbounded}), (Size{160, 32}));
}

TEST(Slider, EmptyRangeOrNoRoomMapsEveryPointToTheMinimum) {
  Hosted h;
  h.slider->SetRange(5, 5);
  h.host.PointerDown(Pointer({200, 16}));
  EXPECT_EQ(h.slider->Value(), 5);
  // An empty range still puts the thumb at the start of the travel.
  EXPECT_EQ(h.slider->ThumbCentre(), (Point{10, 16}));
  h.host.PointerUp(Pointer({200, 16}));
  h.slider->SetRange(0, 100);
  h.host.SetClientSize({15, 32});
  h.host.Paint();
  // A width of 15 leaves no travel after the 10-DIP margins at each end, so every point maps to
  // the minimum.
  EXPECT_EQ(h.slider->ValueAt({14, 16}), 0);
}

TEST(Slider, DisabledSliderRefusesAccessibilityAndWheel) {
  Hosted h;
  // SetRangeValue is the accessibility path for setting the value. It is accepted while the slider
  // is enabled.
  EXPECT_TRUE(h.slider->SetRangeValue(30));
  EXPECT_EQ(h.slider->Value(), 30);
  h.slider->SetEnabled(false);
  EXPECT_FALSE(h.slider->SetRangeValue(60));
  EXPECT_FALSE(h.slider->OnWheel(Testing::Notches({100, 16}, 1)));
  // The press at x 200 would give 95 if it were handled.
  h.host.PointerDown(Pointer({200, 16}));
  EXPECT_EQ(h.slider->Value(), 30);
}

TEST(Slider, AccessibilityReportsTheRangeAndValue) {
  Slider slider;
  slider.SetRange(0, 2);
  slider.SetValue(1.0 / 3);
  const RangeInfo range = slider.Range();
  EXPECT_TRUE(range.supported);
  EXPECT_EQ(range.maximum, 2);
  // Without set steps the reported steps are the derived ones: a hundredth (0.02) and a tenth
  // (0.2) of the 0..2 range.
  EXPECT_DOUBLE_EQ(range.smallChange, 0.02);
  EXPECT_DOUBLE_EQ(range.largeChange, 0.2);
  EXPECT_FALSE(range.readOnly);
  // 1/3 stays unsnapped because there is no small step.
  EXPECT_EQ(slider.ValueText(), "0.333333");
  EXPECT_EQ(slider.Role(), Role::Slider);
}

TEST(Slider, PaintFillsUpToTheThumbAndShowsItsState) {
  Hosted h;
  const Theme& theme = h.host.GetTheme();
  h.slider->SetValue(25);  // thumb centre at x 60
  auto fills = h.host.Paint().Calls("FillRoundedRect");
  ASSERT_EQ(fills.size(), 2u);
  // The track is 4 DIPs tall, centred at y 16, and runs 2 DIPs past each end of the thumb travel,
  // from 8 to 212.
  EXPECT_EQ(fills[0].rect, (Rect{8, 14, 204, 4}));
  EXPECT_EQ(fills[0].color, theme.Get(ThemeColor::FaintOverlay));
  // The accent part runs from the track start at x 8 up to the thumb centre at x 60, so it is 52
  // wide.
  EXPECT_EQ(fills[1].rect, (Rect{8, 14, 52, 4}));
  EXPECT_EQ(fills[1].color, theme.Get(ThemeColor::Accent));
  auto dot = [&] { return h.host.Paint().Calls("FillEllipse").back(); };
  EXPECT_EQ(dot().rect.width, 12) << "radius 6 at rest";
  EXPECT_EQ(dot().color, theme.Get(ThemeColor::Accent));
  h.host.PointerMove(Pointer({60, 16}, PointerButton::None));
  // The hover and pressed looks are checked only after the host clock moves on by 1.
  h.host.Advance(1);
  EXPECT_EQ(dot().rect.width, 14) << "radius 7 hovered";
  EXPECT_EQ(dot().color, theme.Get(ThemeColor::AccentHover));
  h.host.PointerDown(Pointer({60, 16}));
  h.host.Advance(1);
  EXPECT_EQ(dot().rect.width, 10) << "radius 5 pressed";
  EXPECT_EQ(dot().color, theme.Get(ThemeColor::AccentPressed));
  h.host.PointerUp(Pointer({60, 16}));
  h.slider->SetEnabled(false);
  // The disabled colour needs no clock advance.
  EXPECT_EQ(dot().color, theme.Get(ThemeColor::AccentDisabled));
}

TEST(Slider, FocusVisualSurroundsTheThumbForKeyboardFocusOnly) {
  Hosted h;
  h.slider->Focus(FocusReason::Pointer);
  // Focus that comes from the pointer draws no ring.
  EXPECT_TRUE(h.host.Paint().Calls("StrokeRoundedRect").empty());
  h.slider->Focus(FocusReason::Keyboard);
  h.slider->Focus(FocusReason::Pointer);
  // With the slider the only focusable widget, Tab lands keyboard focus on it again, so the rings
  // are drawn.
  h.host.KeyDown(Key(Vk::Tab));
  const auto rings = h.host.Paint().Calls("StrokeRoundedRect");
  ASSERT_EQ(rings.size(), 2u);
  // At value 0 the thumb centre is (10, 16). The two rings are squares of 13 and 11 DIPs
  // half-width around it, clear of the thumb's radius of 6.
  EXPECT_EQ(rings[0].rect, (Rect{-3, 3, 26, 26}));
  EXPECT_EQ(rings[1].rect, (Rect{-1, 5, 22, 22}));
}

}  // namespace
}  // namespace Quarlo::Widget::Input
