// The element model assistive technology sees, on headless windows: the tree (flattening, hidden subtrees,
// items after element children), weak links to destroyed widgets, geometry, properties, patterns and
// actions with their refusals, and reaching elements outside the view.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/headless_window.h"
#include "widget/access/provider.h"
#include "widget/input/check_box.h"
#include "widget/input/text_box.h"
#include "widget/list/text_list.h"
#include "widget/list/tile_data_source.h"
#include "widget/list/tile_view.h"
#include "widget/scroll_viewer.h"
#include "widget/stack.h"
#include "widget/toolkit_language.h"
#include "widget/window.h"

namespace Quarlo::Widget::Access {
namespace {

using Input::CheckBox;
using Input::CheckState;
using Input::TextBox;

// A widget placed at a fixed slot that answers accessibility as a test configures it, with a flat list of
// virtual items (ids 101, 102, ...) and a log of what clients asked it to do.
class Node : public Widget {
 public:
  // Keeps the slot for the parent's ArrangeOverride and sets the role field directly; the name
  // goes through SetAccessibleName, which the toggle-switch test relies on to report an empty name
  // as empty.
  Node(Quarlo::Widget::Role r, std::string n, Rect slot) : slot(slot) {
    role = r;
    SetAccessibleName(n);
  }

  // Measures as nothing because a node's size comes only from the slot its parent hands it, never
  // from measurement.
  Size MeasureOverride(Size) override { return {}; }
  void ArrangeOverride(Size) override {
    // Controls of the toolkit placed among the nodes get a slot of their own size at the origin.
    for (const auto& child : Children()) {
      // A Node child lands on the rectangle the test gave it, in this node's coordinates; so Save
      // at {0, 120} under the root sits 120 DIPs down the window, which is where the hit tests
      // aim.
      const auto* node = dynamic_cast<const Node*>(child.get());
      child->Arrange(node ? node->slot : Rect{0, 0, child->DesiredSize().width, child->DesiredSize().height});
    }
  }
  // Off by default; the focus test flips the field to see the provider refuse and then accept
  // SetFocus.
  bool IsFocusable() const override { return focusable; }
  // Logs before succeeding, so an empty log proves that a refused call never reached the widget.
  bool Invoke() override {
    log.push_back("invoke");
    return true;
  }
  RangeInfo Range() const override { return range; }
  ScrollInfo Scroll() const override { return scroll; }
  // Truncates both percents to whole numbers for the log, so the one accepted call in the scroll
  // test shows as "scroll -1 50".
  bool SetScrollPercent(double h, double v) override {
    log.push_back("scroll " + std::to_string(static_cast<int>(h)) + " " +
                  std::to_string(static_cast<int>(v)));
    return true;
  }
  Quarlo::Widget::ToggleState ToggleState() const override { return toggle; }

  // Items form one flat level under the widget itself (parent 0); an item never has children of
  // its own.
  int32_t ItemChildCount(ItemId parent) const override {
    return parent == 0 ? static_cast<int32_t>(items.size()) : 0;
  }
  // Item ids are 101 plus the index, so index 1 is 102; any index outside the list gives 0, the
  // same value ItemAtPoint uses for no item.
  ItemId ItemChildAt(ItemId parent, int32_t index) const override {
    return parent == 0 && index >= 0 && index < static_cast<int32_t>(items.size()) ? 101 + index : 0;
  }
  // The inverse of ItemChildAt: 102 gives 1, and anything at or below 100 or past the list gives
  // -1; clearing the items therefore turns every earlier id into an unknown one.
  int32_t ItemIndex(ItemId item) const override {
    return item > 100 && item <= 100 + items.size() ? static_cast<int32_t>(item - 101) : -1;
  }
  bool ItemInformation(ItemId item, ItemInfo& info) const override {
    const int32_t index = ItemIndex(item);
    if (index < 0) return false;
    info = items[static_cast<size_t>(index)];
    return true;
  }
  // Returns the first item in list order whose bounds hold the point; (10, 55) falls in b.png's
  // {0, 50, 100, 20}.
  ItemId ItemAtPoint(Point local) const override {
    for (size_t k = 0; k < items.size(); ++k) {
      if (items[k].bounds.Contains(local)) return 101 + k;
    }
    return 0;
  }
  bool SelectItem(ItemId item, SelectAction) override {
    log.push_back("select " + std::to_string(item));
    return true;
  }
  bool ToggleItem(ItemId item) override {
    log.push_back("toggle " + std::to_string(item));
    return true;
  }
  // Virtual items count only while the list is non-empty.
  bool HasVirtualItems() const override { return !items.empty(); }
  std::vector<ItemId> Selection() const override { return Widget::Selection(); }

  // Returns a raw pointer; the new node is owned by this one and dies with it.
  Node* Add(Quarlo::Widget::Role r, std::string n, Rect at) {
    return AddChild(std::make_unique<Node>(r, std::move(n), at));
  }

  // A rectangle in the parent's coordinates, applied only once layout runs.
  Rect slot;
  bool focusable = false;
  RangeInfo range;
  ScrollInfo scroll;
  // NotToggle by default, so only a test that sets a state makes the node report one.
  Quarlo::Widget::ToggleState toggle = ToggleState::NotToggle;
  // Index k here is item id 101 + k, and each entry's bounds are in this widget's local
  // coordinates.
  std::vector<ItemInfo> items;
  // Records each accepted action in call order; tests read it to tell which requests reached the
  // widget.
  std::vector<std::string> log;
};

ItemInfo Item(std::string name, Rect bounds, bool selected = false) {
  ItemInfo info;
  info.name = std::move(name);
  info.bounds = bounds;
  info.selected = selected;
  return info;
}

// A shown headless window at (100, 50) of 400 × 300 DIPs whose root is a node of the given role.
struct Fixture {
  // The window owns the root, and Create comes before Show; the position (100, 50) is what turns
  // window points into the screen rectangles the tests expect.
  explicit Fixture(Quarlo::Widget::Role rootRole = Role::Pane) {
    root = window.SetRoot(std::make_unique<Node>(rootRole, "root", Rect{0, 0, 400, 300}));
    WindowOptions options;
    options.title = "Frame";
    options.size = {400, 300};
    options.hasPosition = true;
    options.position = {100, 50};
    EXPECT_TRUE(window.Create(options));
    window.Show(true);
  }
  // Must run after nodes are added so their slots take effect before hit tests or rectangles are
  // read.
  void Layout() { window.UpdateLayout(); }

  Window window;
  Node* root = nullptr;
};

// Folds an empty result into "none" and the window element into "window", so navigation results
// compare as plain strings.
std::string NameOf(const OptionalProvider& p) {
  if (!p) return "none";
  if (p->IsWindowElement()) return "window";
  return p->Properties().value.name;
}

// "error" marks a failed call, apart from "none", which is a successful step that found no
// neighbour.
std::string Step(const Provider& p, Direction d) {
  const auto r = p.Navigate(d);
  return r.Ok() ? NameOf(r.value) : "error";
}

TEST(AccessTree, APlainRootIsFlattenedAwayUnderTheWindowElement) {
  Fixture f;
  Node* group = f.root->Add(Role::Pane, "", Rect{0, 0, 200, 100});
  group->Add(Role::Button, "Open", Rect{0, 0, 50, 20});
  Node* hidden = group->Add(Role::Group, "Hidden", Rect{60, 0, 50, 20});
  hidden->Add(Role::Button, "Inside hidden", Rect{0, 0, 10, 10});
  hidden->SetVisible(false);
  f.root->Add(Role::Button, "Save", Rect{0, 120, 50, 20});
  f.Layout();

  // The root is an unnamed Pane, so it is not an element: the window element stands on top, and
  // the unnamed group under it is flattened too.
  const Provider top = Provider::Root(f.window);
  ASSERT_TRUE(top.IsWindowElement());
  EXPECT_TRUE(top.IsFragmentRoot());
  EXPECT_EQ(Step(top, Direction::FirstChild), "Open");
  EXPECT_EQ(Step(top, Direction::LastChild), "Save");
  EXPECT_EQ(Step(top, Direction::Parent), "none");
  // Open's parent skips both the group and the root and lands on the window element.
  const Provider open = *top.Navigate(Direction::FirstChild).value;
  EXPECT_EQ(Step(open, Direction::Parent), "window");
  // The hidden group and its button are skipped: Save follows Open directly.
  EXPECT_EQ(Step(open, Direction::NextSibling), "Save");
  const Provider save = *open.Navigate(Direction::NextSibling).value;
  EXPECT_EQ(Step(save, Direction::PreviousSibling), "Open");
  EXPECT_EQ(Step(save, Direction::NextSibling), "none");
  EXPECT_EQ(top.Properties().value.role, Role::Window);
  EXPECT_EQ(top.Properties().value.name, "Frame");

  // Hit testing never lands in the hidden subtree either: the point falls through to nothing.
  const auto hit = top.ElementFromPoint(f.window.WindowToScreen({65, 5}));
  ASSERT_TRUE(hit.Ok());
  EXPECT_EQ(NameOf(hit.value), "none");
  // (5, 125) lies in Save's slot {0, 120, 50, 20}.
  EXPECT_EQ(NameOf(top.ElementFromPoint(f.window.WindowToScreen({5, 125})).value), "Save");
}

TEST(AccessTree, AnElementRootIsTheFragmentRootWithoutParentOrSiblings) {
  // A Group root is an element in its own right, so it stands as the top element instead of the
  // window.
  Fixture f(Role::Group);
  f.root->Add(Role::Button, "Only", Rect{0, 0, 50, 20});
  f.Layout();
  const Provider top = Provider::Root(f.window);
  ASSERT_FALSE(top.IsWindowElement());
  EXPECT_TRUE(top.IsFragmentRoot());
  EXPECT_EQ(NameOf(top), "root");
  for (Direction d : {Direction::Parent, Direction::NextSibling, Direction::PreviousSibling}) {
    EXPECT_EQ(Step(top, d), "none") << static_cast<int>(d);
  }
  EXPECT_EQ(Step(top, Direction::FirstChild), "Only");
  // Its child's parent is the root element, not the window.
  EXPECT_EQ(Step(*top.Navigate(Direction::FirstChild).value, Direction::Parent), "root");
}

TEST(AccessTree, VirtualItemsFollowTheElementChildrenBothWays) {
  Fixture f(Role::List);
  f.root->Add(Role::Button, "Header button", Rect{0, 0, 50, 20});
  // Bounds are local to the list, which fills the window from its origin.
  f.root->items = {Item("a.png", {0, 30, 100, 20}), Item("b.png", {0, 50, 100, 20})};
  f.Layout();
  const Provider list = Provider::Root(f.window);
  const Provider button = *list.Navigate(Direction::FirstChild).value;
  EXPECT_EQ(NameOf(button), "Header button");
  // Navigation runs through the element children first and continues into the items without a
  // break.
  EXPECT_EQ(Step(button, Direction::NextSibling), "a.png");
  EXPECT_EQ(Step(list, Direction::LastChild), "b.png");
  const Provider first = Provider::For(*f.root, 101);
  EXPECT_EQ(Step(first, Direction::PreviousSibling), "Header button");
  EXPECT_EQ(Step(first, Direction::NextSibling), "b.png");
  EXPECT_EQ(Step(first, Direction::Parent), "root");
  EXPECT_EQ(Step(Provider::For(*f.root, 102), Direction::NextSibling), "none");
  // A point on an item finds the item; the item's rectangle is on the screen where the window puts it.
  EXPECT_EQ(NameOf(list.ElementFromPoint(f.window.WindowToScreen({10, 55})).value), "b.png");
  // b.png at {0, 50} plus the window at (100, 50) gives {100, 100} on the screen.
  EXPECT_EQ(Provider::For(*f.root, 102).BoundingRectangle().value, (Rect{100, 100, 100, 20}));
}

TEST(AccessTree, AnItemWithoutBoundsHasAnEmptyRectangleAndIsOffscreen) {
  Fixture f(Role::List);
  f.root->items = {Item("scrolled away", {}), Item("visible", {0, 0, 50, 20}),
                   Item("below", {0, 400, 50, 20})};
  f.Layout();
  const struct {
    ItemId id;
    Rect rect;
    bool offscreen;
  } cases[] = {{101, {0, 0, 0, 0}, true}, {102, {100, 50, 50, 20}, false}, {103, {100, 450, 50, 20}, true}};
  for (const auto& c : cases) {
    const Provider item = Provider::For(*f.root, c.id);
    EXPECT_EQ(item.BoundingRectangle().value, c.rect) << c.id;
    EXPECT_EQ(item.Properties().value.isOffscreen, c.offscreen) << c.id;
  }
}

TEST(AccessTree, AProviderOfADestroyedWidgetOrWindowAnswersNotAvailable) {
  Fixture f(Role::List);
  Node* button = f.root->Add(Role::Button, "Gone soon", Rect{0, 0, 50, 20});
  f.root->items = {Item("a.png", {0, 30, 100, 20})};
  f.Layout();
  const Provider kept = Provider::For(*button);
  const Provider item = Provider::For(*f.root, 101);
  ASSERT_EQ(kept.Check(), Status::Ok);
  f.root->RemoveChild(button);  // destroyed with the returned owner

  // Every call must answer NotAvailable, even those whose arguments or pattern would otherwise be
  // refused, so the widget's liveness is checked before anything else.
  const std::vector<std::function<Status(const Provider&)>> calls = {
      [](const Provider& p) { return p.Check(); },
      [](const Provider& p) { return p.Navigate(Direction::Parent).status; },
      [](const Provider& p) { return p.Properties().status; },
      [](const Provider& p) { return p.BoundingRectangle().status; },
      [](const Provider& p) { return p.Invoke(); },
      [](const Provider& p) { return p.SetFocus(); },
      [](const Provider& p) { return p.Value().status; },
      [](const Provider& p) { return p.SetValue("x"); },
      [](const Provider& p) { return p.SetScrollPercent(-1, 50); },
      [](const Provider& p) { return p.Selection().status; },
      [](const Provider& p) { return p.Supports(Pattern::Invoke).status; },
  };
  for (size_t k = 0; k < calls.size(); ++k) EXPECT_EQ(calls[k](kept), Status::NotAvailable) << k;
  // An item that the widget no longer knows is gone as well.
  f.root->items.clear();
  EXPECT_EQ(item.Properties().status, Status::NotAvailable);
  // And every element of a window that was destroyed.
  const Provider top = Provider::Root(f.window);
  // Destroy runs after the provider is taken, so a provider that already exists must notice the
  // window has gone.
  f.window.Destroy();
  for (size_t k = 0; k < calls.size(); ++k) EXPECT_EQ(calls[k](top), Status::NotAvailable) << k;
}

TEST(AccessProperties, APasswordBoxNeverGivesOrTakesItsText) {
  Fixture f;
  auto* plain = f.root->AddChild(std::make_unique<TextBox>("visible text"));
  // Built after the first box, so the two boxes differ only in the password flag set just below.
  auto* secret = f.root->AddChild(std::make_unique<TextBox>("hunter2"));
  secret->SetPassword(true);
  f.Layout();

  const Provider p = Provider::For(*plain);
  EXPECT_TRUE(p.Supports(Pattern::Value).value);
  EXPECT_EQ(p.Properties().value.value, std::optional<std::string>("visible text"));
  // Goes through the widget, so GetText sees the client's text at once.
  EXPECT_EQ(p.SetValue("typed by a client"), Status::Ok);
  EXPECT_EQ(plain->GetText(), "typed by a client");

  const Provider s = Provider::For(*secret);
  const ElementProperties props = s.Properties().value;
  EXPECT_TRUE(props.isPassword);
  EXPECT_FALSE(props.value.has_value());
  EXPECT_FALSE(s.Supports(Pattern::Value).value);
  EXPECT_EQ(s.Value().status, Status::AccessDenied);
  EXPECT_EQ(s.SetValue("changed"), Status::AccessDenied);
  EXPECT_EQ(secret->GetText(), "hunter2");
}

TEST(AccessProperties, AnEmptyNameStaysEmptyAndAToggleSwitchSaysWhatItIs) {
  Fixture f;
  // An empty slot and no layout: properties are read without any arrangement.
  Node* nameless = f.root->Add(Role::Button, "", Rect{});
  Node* toggle = f.root->Add(Role::ToggleSwitch, "Wrap around", Rect{});
  toggle->toggle = ToggleState::On;
  EXPECT_EQ(Provider::For(*nameless).Properties().value.name, "");
  const ElementProperties p = Provider::For(*toggle).Properties().value;
  // The localized role comes from the toolkit's strings and must be non-empty for a toggle switch,
  // while a nameless Button gets an empty one.
  EXPECT_EQ(p.localizedRole, ToolkitString(ToolkitText::ToggleSwitchRole));
  EXPECT_FALSE(p.localizedRole.empty());
  EXPECT_EQ(p.toggleState, std::optional<ToggleState>(ToggleState::On));
  EXPECT_TRUE(Provider::For(*nameless).Properties().value.localizedRole.empty());
}

TEST(AccessPatterns, ACheckBoxTogglesWhileAListItemWithAToggleStateSelects) {
  Fixture f(Role::List);
  auto* check = f.root->AddChild(std::make_unique<CheckBox>("Loop"));
  ItemInfo ticked = Item("ticked item", {0, 0, 10, 10});
  // A toggle state on a list item still gives SelectionItem, not Toggle, and the state is dropped
  // from its properties.
  ticked.toggleState = ToggleState::On;
  f.root->items = {ticked};
  f.Layout();

  const Provider box = Provider::For(*check);
  EXPECT_TRUE(box.Supports(Pattern::Toggle).value);
  EXPECT_FALSE(box.Supports(Pattern::SelectionItem).value);
  EXPECT_EQ(box.Toggle(), Status::Ok);
  EXPECT_EQ(check->State(), CheckState::Checked);

  const Provider item = Provider::For(*f.root, 101);
  EXPECT_FALSE(item.Supports(Pattern::Toggle).value);
  EXPECT_TRUE(item.Supports(Pattern::SelectionItem).value);
  EXPECT_FALSE(item.Properties().value.toggleState.has_value());
  EXPECT_EQ(item.Select(SelectAction::Select), Status::Ok);
  EXPECT_EQ(f.root->log.back(), "select 101");
}

TEST(AccessPatterns, ActionsOnDisabledElementsAreRefused) {
  Fixture f(Role::List);
  Node* button = f.root->Add(Role::Button, "Go", Rect{});
  ItemInfo off = Item("disabled item", {0, 0, 10, 10});
  off.enabled = false;
  f.root->items = {off};
  f.Layout();
  // Disabled after layout, so only the enabled flag differs between the refused and accepted
  // Invoke.
  button->SetEnabled(false);
  const Provider b = Provider::For(*button);
  const Provider item = Provider::For(*f.root, 101);
  EXPECT_EQ(b.Invoke(), Status::NotEnabled);
  EXPECT_EQ(b.SetFocus(), Status::NotEnabled);
  EXPECT_EQ(item.Select(SelectAction::Select), Status::NotEnabled);
  EXPECT_EQ(item.Toggle(), Status::NotEnabled);
  // Both logs are empty, so every refusal happened in the provider before the widget was called.
  EXPECT_TRUE(button->log.empty());
  EXPECT_TRUE(f.root->log.empty());
  button->SetEnabled(true);
  EXPECT_EQ(b.Invoke(), Status::Ok);
  // The window element has no widget to focus and answers NotSupported rather than NotEnabled.
  EXPECT_EQ(Provider::Root(f.window).SetFocus(), Status::NotSupported);
}

TEST(AccessPatterns, ScrollPercentLeavesAnAxisAloneAtMinusOneAndRefusesOutOfRange) {
  Fixture f;
  Node* view = f.root->Add(Role::Pane, "", Rect{});
  view->scroll = ScrollInfo{true, -1, 20, 100, 40};
  const Provider v = Provider::For(*view);
  // -1 for the horizontal axis leaves it alone, so this request is accepted.
  EXPECT_EQ(v.SetScrollPercent(-1, 50), Status::Ok);
  EXPECT_EQ(v.SetScrollPercent(101, -1), Status::InvalidArgument);
  // The horizontal axis cannot scroll at all.
  EXPECT_EQ(v.SetScrollPercent(10, -1), Status::InvalidArgument);
  // Refused as well; the log holds only the first call, so no refused request reached
  // SetScrollPercent.
  EXPECT_EQ(v.Scroll(ScrollAmount::SmallIncrement, ScrollAmount::NoAmount), Status::InvalidOperation);
  EXPECT_EQ(view->log, std::vector<std::string>{"scroll -1 50"});
}

TEST(AccessPatterns, ARangeWithoutStepsMovesByAHundredthAndATenth) {
  Fixture f;
  Node* slider = f.root->Add(Role::Slider, "Volume", Rect{});
  slider->range = RangeInfo{true, 0, 100, 30, false, 0, 0, false};
  // With no steps set, the provider derives a small change of 1 and a large change of 10.
  const RangeValues r = Provider::For(*slider).Range().value;
  EXPECT_EQ(r.smallChange, 1);
  EXPECT_EQ(r.largeChange, 10);
  // 150 is refused before anything reaches the widget.
  EXPECT_EQ(Provider::For(*slider).SetRangeValue(150), Status::InvalidArgument);
  slider->range.smallChange = 5;
  // A fresh provider reads the widget again, so a step set later replaces the derived one.
  EXPECT_EQ(Provider::For(*slider).Range().value.smallChange, 5);
}

TEST(AccessPatterns, TheSelectionListsSelectedShownChildrenThenItems) {
  Fixture f(Role::List);
  // Always reports itself selected, so visibility alone decides whether a row is listed.
  class Row : public Node {
   public:
    using Node::Node;
    bool IsSelected() const override { return true; }
  };
  f.root->AddChild(std::make_unique<Row>(Role::ListItem, "shown row", Rect{}));
  auto* hidden = f.root->AddChild(std::make_unique<Row>(Role::ListItem, "hidden row", Rect{}));
  hidden->SetVisible(false);
  f.root->items = {Item("a.png", {}, false), Item("b.png", {}, true)};
  const auto selection = Provider::Root(f.window).Selection();
  ASSERT_TRUE(selection.Ok());
  std::vector<std::string> names;
  for (const Provider& p : selection.value) names.push_back(NameOf(p));
  EXPECT_EQ(names, (std::vector<std::string>{"shown row", "b.png"}));
  // An item's selection container is its owning widget.
  EXPECT_EQ(NameOf(Provider::For(*f.root, 102).SelectionContainer().value), "root");
}

TEST(AccessFocus, TheFocusedElementIsTheNearestElementWithItsFocusedItem) {
  Fixture f;
  Node* group = f.root->Add(Role::Group, "Group", Rect{0, 0, 100, 100});
  // An unnamed Pane is not an element, so when it holds focus the focused element is its nearest
  // element ancestor, Group.
  Node* plain = group->Add(Role::Pane, "", Rect{0, 0, 50, 50});
  plain->focusable = true;
  f.Layout();
  const Provider top = Provider::Root(f.window);
  EXPECT_EQ(NameOf(top.FocusedElement().value), "none");
  // Refused as NotSupported while the group is not focusable.
  EXPECT_EQ(Provider::For(*group).SetFocus(), Status::NotSupported);  // not focusable
  ASSERT_TRUE(plain->Focus(FocusReason::Programmatic));
  EXPECT_EQ(NameOf(top.FocusedElement().value), "Group");
  group->focusable = true;
  EXPECT_EQ(Provider::For(*group).SetFocus(), Status::Ok);
  EXPECT_TRUE(group->IsFocused());
  EXPECT_TRUE(Provider::For(*group).Properties().value.hasKeyboardFocus);
}

// A shown headless window of 300 × 200 DIPs with the given root.
template <typename T>
struct Shown {
  // Lays out once at construction, so the lists have realised rows before any query.
  explicit Shown(std::unique_ptr<T> content) {
    root = window.SetRoot(std::move(content));
    WindowOptions options;
    options.title = "Reach";
    options.size = {300, 200};
    EXPECT_TRUE(window.Create(options));
    window.Show(true);
    window.UpdateLayout();
  }
  Window window;
  T* root = nullptr;
};

// Supplies 500 entries with empty thumbnails; Title reuses one buffer, so each returned view holds
// only until the next call.
class Numbered : public List::ITileDataSource {
 public:
  int64_t Count() override { return 500; }
  std::string_view Title(int64_t index) override {
    title_ = "picture " + std::to_string(index);
    return title_;
  }
  Bitmap Thumbnail(int64_t, int, int) override { return {}; }
  void VisibleRangeChanged(int64_t, int64_t) override {}

 private:
  std::string title_;
};

TEST(AccessReach, AnyRowOfAVirtualisedListIsReachedByNumberAndScrolledIntoView) {
  Numbered source;
  Shown tiles(std::make_unique<List::TileView>());
  tiles.root->SetDataSource(&source);
  tiles.window.UpdateLayout();
  Shown rows(std::make_unique<List::TextList>());
  rows.root->SetItems(500, [](int64_t row) { return "row " + std::to_string(row); });
  rows.window.UpdateLayout();

  struct Case {
    const char* what;
    Widget* list;
    int32_t row;
    int32_t column;
    std::string name;
  };
  const Case cases[] = {
      {"the tile view", tiles.root, 200, 0, "picture " + std::to_string(200 * tiles.root->Columns())},
      {"the text list", rows.root, 400, 0, "row 400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Provider list = Provider::For(*c.list);
    const auto grid = list.GridState();
    ASSERT_TRUE(grid.Ok());
    EXPECT_GT(grid.value.rowCount, c.row);
    const auto far = list.GridItem(c.row, c.column);
    ASSERT_TRUE(far.Ok());
    EXPECT_EQ(far.value.Properties().value.name, c.name);
    // Outside the realised rows: not among the list's children, and off screen.
    EXPECT_EQ(c.list->ItemIndex(far.value.Item()), -1);
    EXPECT_TRUE(far.value.Properties().value.isOffscreen);

    EXPECT_EQ(far.value.ScrollIntoView(), Status::Ok);
    // ScrollIntoView realises the row, so the widget now gives it an index.
    EXPECT_GE(c.list->ItemIndex(far.value.Item()), 0);
    EXPECT_FALSE(far.value.Properties().value.isOffscreen);
    // rowCount is one past the last row, so asking for it is out of range.
    EXPECT_EQ(list.GridItem(grid.value.rowCount, 0).status, Status::InvalidArgument);
  }
}

TEST(AccessReach, AWidgetBelowTheFoldOfAScrollViewerIsScrolledIntoView) {
  Shown shown(std::make_unique<ScrollViewer>());
  auto* column = shown.root->AddChild(std::make_unique<Stack>(true, 0.0f));
  std::vector<Node*> rows;
  for (int k = 0; k < 30; ++k) {
    Node* row =
        column->AddChild(std::make_unique<Node>(Role::Button, "bookmark " + std::to_string(k), Rect{}));
    // Thirty rows of 40 DIPs make 1200 DIPs, far taller than the 200-DIP window, so the last row
    // starts offscreen.
    row->SetHeight(40);
    rows.push_back(row);
  }
  shown.window.UpdateLayout();
  const Provider last = Provider::For(*rows.back());
  EXPECT_TRUE(last.Properties().value.isOffscreen);
  EXPECT_EQ(last.ScrollIntoView(), Status::Ok);
  EXPECT_FALSE(last.Properties().value.isOffscreen);
  // After scrolling to the last row, the first has left the view.
  EXPECT_TRUE(Provider::For(*rows.front()).Properties().value.isOffscreen);
  // Disabled rows are still brought into view: looking is not acting.
  rows.front()->SetEnabled(false);
  EXPECT_EQ(Provider::For(*rows.front()).ScrollIntoView(), Status::Ok);
  EXPECT_FALSE(Provider::For(*rows.front()).Properties().value.isOffscreen);
}

}  // namespace
}  // namespace Quarlo::Widget::Access
