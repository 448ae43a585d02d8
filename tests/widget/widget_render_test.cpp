// Rendering order, hit testing through nested positions and bounds, coordinate conversions, and the
// default accessibility answers that depend on the tree.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fake_host.h"
#include "support/recording_canvas.h"
#include "widget/canvas.h"
#include "widget/widget.h"

namespace Quarlo::Widget {
namespace {

using Testing::FakeHost;
using Testing::RecordingCanvas;

// Fills its bounds in Paint and draws a line in PaintOverlay, so the recording shows the order.
class Swatch : public Widget {
 public:
  // The tag is used as the colour, so recorded calls tell swatches apart.
  explicit Swatch(float tag) : tag(tag) {}
  void Paint(Canvas& canvas) override {
    // The swatch fills its local rectangle from the origin. The recording's windowRect shows where
    // the pushed transforms put it.
    canvas.FillRect({0, 0, ActualSize().width, ActualSize().height}, {tag});
  }
  void PaintOverlay(Canvas& canvas) override { canvas.DrawLine({0, 0}, {1, 1}, {tag}, 1); }
  float tag;
};

// A fixed size plus a left/top margin with Start alignment turns slot.x and slot.y into the offset
// inside the parent. The cast holds because the child was just created as a Swatch.
Swatch* AddSwatch(Widget& parent, float tag, Rect slot) {
  auto* s = static_cast<Swatch*>(parent.AddChild(std::make_unique<Swatch>(tag)));
  s->SetWidth(slot.width);
  s->SetHeight(slot.height);
  s->SetMargin(slot.x, slot.y, 0, 0);
  s->SetHorizontalAlignment(Alignment::Start);
  s->SetVerticalAlignment(Alignment::Start);
  return s;
}

// Measures and arranges at the window origin with no parent, so local space is window space for
// the root.
void Layout(Widget& w, Size size) {
  w.Measure(size);
  w.Arrange({0, 0, size.width, size.height});
}

// The root pushes its transform, opacity and clip before its own Paint. Each child is wrapped in
// its own transform. The overlay line is drawn after all children, and pops come in reverse order.
// The child has default opacity and no clip, so it pushes only a transform.
TEST(Render, ParentBelowChildrenBelowOverlayWithBalancedStacks) {
  Swatch root(0.1f);
  AddSwatch(root, 0.2f, {10, 20, 30, 40});
  root.opacity = 0.5f;
  root.SetClipToBounds(true);
  Layout(root, {100, 100});

  RecordingCanvas canvas;
  root.Render(canvas);
  EXPECT_EQ(canvas.Ops(), (std::vector<std::string>{"PushTransform", "PushOpacity", "PushClip", "FillRect",
                                                    "PushTransform", "FillRect", "DrawLine", "PopTransform",
                                                    "DrawLine", "PopClip", "PopOpacity", "PopTransform"}));
  EXPECT_TRUE(canvas.Balanced());
  auto fills = canvas.Calls("FillRect");
  ASSERT_EQ(fills.size(), 2u);
  // The root sits at the origin, so the child's window rectangle equals its slot.
  EXPECT_EQ(fills[1].windowRect, (Rect{10, 20, 30, 40}));
  EXPECT_EQ(canvas.Calls("PushOpacity")[0].value, 0.5f);
  EXPECT_EQ(canvas.Calls("PushClip")[0].rect, (Rect{0, 0, 100, 100}));
}

// A hidden widget and a fully transparent one are both skipped whole. The grandchild under the
// transparent swatch is not drawn, and no zero opacity is even pushed.
TEST(Render, InvisibleOrTransparentSubtreesDrawNothing) {
  Widget root;
  Swatch* hidden = AddSwatch(root, 0.2f, {0, 0, 10, 10});
  Swatch* transparent = AddSwatch(root, 0.3f, {0, 0, 10, 10});
  AddSwatch(*transparent, 0.4f, {0, 0, 5, 5});
  hidden->SetVisible(false);
  transparent->opacity = 0;
  Layout(root, {50, 50});

  RecordingCanvas canvas;
  root.Render(canvas);
  EXPECT_TRUE(canvas.Calls("FillRect").empty());
  EXPECT_TRUE(canvas.Calls("PushOpacity").empty());
}

TEST(Render, HostPaintsTheLaidOutTree) {
  FakeHost host;
  host.SetClientSize({200, 100});
  // The host lays the root out to the client size before painting, so the root's fill covers all
  // of 200 × 100.
  Widget* root = host.SetRoot(std::make_unique<Swatch>(0.1f));
  AddSwatch(*root, 0.2f, {5, 6, 7, 8});
  RecordingCanvas canvas = host.Paint();
  auto fills = canvas.Calls("FillRect");
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].windowRect, (Rect{0, 0, 200, 100}));
  EXPECT_EQ(fills[1].windowRect, (Rect{5, 6, 7, 8}));
}

// Places each child at a rectangle of its own, whatever its parent's size, so children can overhang.
class Pinboard : public Widget {
 public:
  // Children and slots stay parallel by index, so children must be added only through Pin, or
  // ArrangeOverride reads the wrong slot.
  template <class W>
  W* Pin(std::unique_ptr<W> child, Rect slot) {
    W* raw = child.get();
    child->SetWidth(slot.width);
    child->SetHeight(slot.height);
    AddChild(std::move(child));
    slots.push_back(slot);
    return raw;
  }
  // The final size is ignored; child i is arranged at slots[i] whatever the parent's size.
  void ArrangeOverride(Size) override {
    for (size_t i = 0; i < Children().size(); ++i) {
      Children()[i]->Arrange(slots[i]);
    }
  }
  std::vector<Rect> slots;
};

// Root 200×200; a panel at (50, 50) 100×100; inside the panel a child at (10, 10) 20×20 and one at
// (80, 80) 40×40 that overhangs the panel's edge.
struct HitTree {
  Pinboard root;
  Pinboard* panel;
  Swatch* inner;
  Swatch* overhang;

  // Window rectangles: panel (50, 50)-(150, 150), inner (60, 60)-(80, 80), overhang (130,
  // 130)-(170, 170).
  HitTree() {
    panel = root.Pin(std::make_unique<Pinboard>(), {50, 50, 100, 100});
    inner = panel->Pin(std::make_unique<Swatch>(0), {10, 10, 20, 20});
    overhang = panel->Pin(std::make_unique<Swatch>(0), {80, 80, 40, 40});
    Layout(root, {200, 200});
  }
};

TEST(HitTest, FindsTheDeepestWidgetThroughNestedPositions) {
  HitTree t;
  struct Case {
    Point p;
    Widget* expected;
  };
  const Case cases[] = {
      {{65, 65}, t.inner},       // inner's window rectangle is (60, 60)-(80, 80)
      {{60, 60}, t.inner},       // left and top edges belong to the widget
      {{80, 70}, t.panel},       // the right edge does not
      {{149, 149}, t.overhang},  // the overhang inside the panel
      {{150, 150}, &t.root},     // outside the panel: its overhanging child is not hit either
      {{10, 10}, &t.root},      {{200, 10}, nullptr}, {{-1, 10}, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t.root.HitTest(c.p), c.expected) << c.p.x << "," << c.p.y;
  }
}

TEST(HitTest, TopmostChildWinsAndHiddenOrInertWidgetsAreSkipped) {
  HitTree t;
  // The cover is pinned last, so it is the topmost child and is tried before its siblings. It is
  // added after the first layout, so layout runs again.
  Swatch* cover = t.panel->Pin(std::make_unique<Swatch>(0), {0, 0, 100, 100});
  Layout(t.root, {200, 200});
  EXPECT_EQ(t.root.HitTest({65, 65}), cover);

  // Not hit-test visible: the widget itself is never the target, its children still are.
  cover->hitTestVisible = false;
  // With the cover ignored as a target, the search falls through to the earlier sibling beneath
  // it.
  EXPECT_EQ(t.root.HitTest({65, 65}), t.inner);
  // The button's window rectangle is (50, 50)-(70, 70) inside the cover, so (55, 55) reaches it
  // through the cover that is not hit-test visible itself.
  Swatch* button = AddSwatch(*cover, 0, {0, 0, 20, 20});
  Layout(t.root, {200, 200});
  EXPECT_EQ(t.root.HitTest({55, 55}), button);

  cover->SetVisible(false);
  t.inner->SetVisible(false);
  Layout(t.root, {200, 200});
  // With both covering widgets hidden, only the panel is left under (65, 65).
  EXPECT_EQ(t.root.HitTest({65, 65}), t.panel);
}

TEST(Coordinates, LocalWindowAndScreen) {
  HitTree t;
  // inner's window origin is (60, 60), so local (1, 2) maps to (61, 62) and back.
  EXPECT_EQ(t.inner->LocalToWindow({1, 2}), (Point{61, 62}));
  EXPECT_EQ(t.inner->WindowToLocal({61, 62}), (Point{1, 2}));
  EXPECT_EQ(t.inner->ScreenBounds(), (Rect{60, 60, 20, 20}));  // detached: window space is the screen

  FakeHost host;
  host.screenOrigin = {1000, 500};
  // 192 DPI is twice 96, so the expected screen rectangle scales the child's (10, 20, 30, 40) by 2
  // and adds the screen origin: (1000 + 20, 500 + 40, 60, 80).
  host.SetDpi(192);
  Widget* root = host.SetRoot(std::make_unique<Widget>());
  Swatch* child = AddSwatch(*root, 0, {10, 20, 30, 40});
  // The result is not used; Paint is called for the layout it runs, which gives the child its
  // bounds.
  host.Paint();
  EXPECT_EQ(child->ScreenBounds(), (Rect{1020, 540, 60, 80}));
}

TEST(Coordinates, VisibleBoundsAreCutByClippingAncestors) {
  HitTree t;
  // No ancestor clips, so the whole overhang rectangle is visible.
  EXPECT_EQ(t.overhang->VisibleBoundsInWindow(), (Rect{130, 130, 40, 40}));
  t.panel->SetClipToBounds(true);
  // The panel ends at 150, so only 150 − 130 = 20 of the width and height remain.
  EXPECT_EQ(t.overhang->VisibleBoundsInWindow(), (Rect{130, 130, 20, 20}));

  // Moved entirely out of a clipping parent: empty, at the last position.
  t.panel->slots[1] = {200, 200, 40, 40};
  t.panel->InvalidateMeasure();
  Layout(t.root, {200, 200});
  // The new slot puts the overhang at window (250, 250), wholly outside the clipping panel. It
  // keeps that origin with zero size.
  EXPECT_EQ(t.overhang->VisibleBoundsInWindow(), (Rect{250, 250, 0, 0}));

  // A hidden ancestor makes every descendant's visible bounds the empty default rectangle.
  t.panel->SetVisible(false);
  EXPECT_EQ(t.inner->VisibleBoundsInWindow(), (Rect{}));
}

// A list-like widget with virtual items: item 1 and 2 at the top, 3 below 2 (2 is expanded).
class ItemTree : public Widget {
 public:
  // Item 0 is the list itself, with items 1 and 2. Item 2 has one child, 3; every other item has
  // none.
  int32_t ItemChildCount(ItemId parent) const override { return parent == 0 ? 2 : (parent == 2 ? 1 : 0); }
  // The index is ignored below the top level and 3 is returned. This answer is right only for
  // parent 2, the one parent with a child.
  ItemId ItemChildAt(ItemId parent, int32_t index) const override {
    return parent == 0 ? static_cast<ItemId>(index + 1) : 3;
  }
  // Every item but 1 is selected, and only 2 is expanded.
  bool ItemInformation(ItemId item, ItemInfo& info) const override {
    info.selected = item != 1;
    info.expandState = item == 2 ? ExpandState::Expanded : ExpandState::Collapsed;
    return true;
  }
};

TEST(AccessibilityDefaults, SelectionWalksExpandedItems) {
  ItemTree tree;
  // The walk visits 1 (not selected), then 2 (selected and expanded, so its child 3 is visited),
  // giving {2, 3} in tree order.
  EXPECT_EQ(tree.Selection(), (std::vector<ItemId>{2, 3}));
}

TEST(AccessibilityDefaults, GroupIsASelectionContainerOnlyForItsOwnRadioButtons) {
  Widget group;
  group.role = Role::Group;
  Widget* pane = group.AddChild(std::make_unique<Widget>());
  Widget* nested = group.AddChild(std::make_unique<Widget>());
  nested->role = Role::List;
  Widget* radioInList = nested->AddChild(std::make_unique<Widget>());
  radioInList->role = Role::RadioButton;
  // The only radio button lies inside a List, which does not make the group a container.
  EXPECT_FALSE(group.IsSelectionContainer());

  Widget* radio = pane->AddChild(std::make_unique<Widget>());
  radio->role = Role::RadioButton;
  // A radio button under a plain pane counts for the group, and a List counts as a container too.
  EXPECT_TRUE(group.IsSelectionContainer());
  EXPECT_TRUE(nested->IsSelectionContainer());
}

TEST(AccessibilityDefaults, RoleDrivenAnswers) {
  Widget w;
  // With no role, the widget is not an accessibility element.
  EXPECT_FALSE(w.IsAccessibilityElement());
  w.toolTip = "Zoom";
  // Help text falls back to the tooltip until helpText is set, then helpText wins.
  EXPECT_EQ(w.HelpText(), "Zoom");
  w.helpText = "Zoom in";
  EXPECT_EQ(w.HelpText(), "Zoom in");
  w.role = Role::Button;
  EXPECT_TRUE(w.IsAccessibilityElement());
  EXPECT_TRUE(w.SupportsInvoke());
  EXPECT_FALSE(w.SupportsValue());
  w.role = Role::Edit;
  EXPECT_TRUE(w.SupportsValue());
  EXPECT_STREQ(w.ClassName(), "Widget");
}

TEST(AccessibilityDefaults, NameChangeIsRaisedOnlyWhenTheTextDiffers) {
  FakeHost host;
  Widget* root = host.SetRoot(std::make_unique<Widget>());
  root->SetAccessibleName("Pictures");
  // Setting the same text again raises nothing, so only the first call counts.
  root->SetAccessibleName("Pictures");
  EXPECT_EQ(root->AccessibleName(), "Pictures");
  EXPECT_EQ(host.CountEvents(AutomationEvent::NameChanged, root), 1);
}

}  // namespace
}  // namespace Quarlo::Widget
