// What screen readers see of menus and labels, on headless windows: a menu's rows are items named by their
// text, with their checks, submenus and places in the set; the highlight is the focus, raised only after the
// menu has shown; an item invoked by a client runs its action once the menu has gone; and a label with a
// target is reported as that control's label.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/headless_window.h"
#include "widget/access/events.h"
#include "widget/access/provider.h"
#include "widget/application.h"
#include "widget/events.h"
#include "widget/input/check_box.h"
#include "widget/input/label.h"
#include "widget/input/menu_item.h"
#include "widget/input/menu_panel.h"
#include "widget/input/menu_session.h"
#include "widget/input/virtual_keys.h"
#include "widget/stack.h"
#include "widget/window.h"

namespace Quarlo::Widget::Access {
namespace {

using Input::MenuItem;
using Testing::HeadlessWindow;

class RecordingSink : public IEventSink {
 public:
  RecordingSink() { SetEventSink(this); }
  ~RecordingSink() override { SetEventSink(nullptr); }
  bool Listening() const override { return true; }
  void Raise(const Provider& element, AutomationEvent kind) override {
    raised.push_back(std::to_string(static_cast<int>(kind)) + " " + element.Properties().value.name);
  }
  std::vector<std::string> raised;
};

std::string Event(AutomationEvent kind, const std::string& name) {
  return std::to_string(static_cast<int>(kind)) + " " + name;
}

class Focusable : public Widget {
 public:
  bool IsFocusable() const override { return true; }
  Size MeasureOverride(Size) override { return {100, 20}; }
};

class AccessMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::Instance().DrainPosted();
    owner.Options().size = Size{400, 300};
    owner.SetRoot(std::make_unique<Focusable>())->Focus(FocusReason::Programmatic);
    ASSERT_TRUE(owner.Create(owner.Options()));
    owner.Show(true);
    menu.onInvoked = [this](const MenuItem& item) { invoked.push_back(item.id); };
    MenuItem disabled = MenuItem::Command(3, "&Disabled");
    disabled.enabled = false;
    menu.items = {MenuItem::Command(1, "&Open", "Ctrl+O"), MenuItem::Separator(), std::move(disabled),
                  MenuItem::Check(4, "&Loop", {}, 0, true),
                  MenuItem::Submenu(5, "&Recent", {}, 0, {MenuItem::Command(51, "&First")})};
  }
  void TearDown() override {
    menu.Close();
    Application::Instance().DrainPosted();
  }
  void Key(uint32_t vk) {
    KeyEvent e;
    e.key = vk;
    HeadlessWindow::Of(owner).KeyDown(e, {});
  }
  Input::MenuPanel& Panel(int level = 0) { return *menu.Session()->PanelAt(level); }
  Provider Row(int index, int level = 0) {
    return Provider::For(Panel(level), static_cast<ItemId>(index) + 1);
  }
  ElementProperties Props(int index, int level = 0) { return Row(index, level).Properties().value; }

  Window owner;
  Input::ContextMenu menu;
  std::vector<int> invoked;
};

TEST_F(AccessMenu, RowsAreItemsWithTheirTextsChecksSubmenusAndPlaces) {
  menu.ShowAt(owner, 150, 150, false);
  const Provider top = Provider::Root(*menu.Session()->PopupAt(0));
  EXPECT_EQ(top.Properties().value.role, Role::Menu);
  struct Case {
    Quarlo::Widget::Role role;
    std::string name;
    bool enabled;
    int32_t position;
  };
  const std::vector<Case> cases = {{Role::MenuItem, "Open", true, 1},
                                   {Role::Separator, "", true, 0},
                                   {Role::MenuItem, "Disabled", false, 2},
                                   {Role::MenuItem, "Loop", true, 3},
                                   {Role::MenuItem, "Recent", true, 4}};
  std::vector<Provider> children;
  for (auto next = top.Navigate(Direction::FirstChild); next.Ok() && next.value;
       next = next.value->Navigate(Direction::NextSibling)) {
    children.push_back(*next.value);
  }
  ASSERT_EQ(children.size(), cases.size());
  for (size_t k = 0; k < cases.size(); ++k) {
    const ElementProperties p = children[k].Properties().value;
    EXPECT_EQ(p.role, cases[k].role) << k;
    EXPECT_EQ(p.name, cases[k].name) << k;
    EXPECT_EQ(p.isEnabled, cases[k].enabled) << k;
    EXPECT_EQ(p.positionInSet, cases[k].position) << k;
    EXPECT_EQ(p.sizeOfSet, cases[k].position > 0 ? 4 : 0) << k;
  }
  EXPECT_EQ(Props(0).acceleratorKey, "Ctrl+O");
  EXPECT_TRUE(Row(0).Supports(Pattern::Invoke).value);
  EXPECT_EQ(Props(3).toggleState, ToggleState::On);
  EXPECT_EQ(Props(4).expandState, ExpandState::Collapsed);
  EXPECT_FALSE(Row(4).Supports(Pattern::Invoke).value);

  // Nothing is focused until the keyboard highlights a row; a submenu's row gives the focus to the submenu.
  EXPECT_FALSE(Row(0).FocusedElement().value.has_value());
  Key(Vk::Down);
  EXPECT_TRUE(Props(0).hasKeyboardFocus);
  EXPECT_EQ(*Row(0).FocusedElement().value, Row(0));
  ASSERT_EQ(Row(4).SetExpanded(true), Status::Ok);
  ASSERT_EQ(menu.Session()->LevelCount(), 2);
  EXPECT_EQ(Props(4).expandState, ExpandState::Expanded);
  EXPECT_FALSE(Props(4).hasKeyboardFocus);
  EXPECT_TRUE(Props(0, 1).hasKeyboardFocus);
  EXPECT_EQ(Props(0, 1).name, "First");
}

TEST_F(AccessMenu, AClientInvokesAndTogglesRowsAsTheKeyboardWould) {
  menu.ShowAt(owner, 150, 150, false);
  EXPECT_EQ(Row(2).Invoke(), Status::NotEnabled);
  EXPECT_EQ(Row(3).Toggle(), Status::Ok);
  EXPECT_FALSE(menu.IsOpen());
  Application::Instance().DrainPosted();
  EXPECT_EQ(invoked, std::vector<int>{4});

  menu.ShowAt(owner, 150, 150, false);
  EXPECT_EQ(Row(0).Invoke(), Status::Ok);
  // The action runs after the menu has gone, never inside the client's call.
  EXPECT_EQ(invoked, std::vector<int>{4});
  Application::Instance().DrainPosted();
  EXPECT_EQ(invoked, (std::vector<int>{4, 1}));
}

// Alone in its program, since the gate that lets events flow is process-wide and never closes again.
TEST_F(AccessMenu, TheFocusedRowIsRaisedAfterTheMenuShowedAndFollowsTheKeys) {
  RecordingSink sink;
  MarkClientsSeen();
  menu.ShowAt(owner, 150, 150, true);
  Key(Vk::Down);
  Key(Vk::Down);
  EXPECT_EQ(sink.raised, (std::vector<std::string>{Event(AutomationEvent::MenuOpened, ""),
                                                   Event(AutomationEvent::FocusChanged, "Open"),
                                                   Event(AutomationEvent::FocusChanged, "Loop"),
                                                   Event(AutomationEvent::FocusChanged, "Recent")}));
  // Into the submenu and back: each level's row takes the focus after its level showed or came back.
  sink.raised.clear();
  Key(Vk::Right);
  Key(Vk::Left);
  EXPECT_EQ(sink.raised,
            (std::vector<std::string>{
                Event(AutomationEvent::MenuOpened, ""), Event(AutomationEvent::FocusChanged, "First"),
                Event(AutomationEvent::MenuClosed, ""), Event(AutomationEvent::FocusChanged, "Recent")}));
}

TEST(AccessRelations, ALabelWithATargetLabelsItWhileBothAreShown) {
  Window window;
  auto* stack = window.SetRoot(std::make_unique<Stack>(true, 0));
  auto* caption = stack->AddChild(std::make_unique<Input::Label>("Theme"));
  auto* box = stack->AddChild(std::make_unique<Input::CheckBox>("Dark"));
  auto* other = stack->AddChild(std::make_unique<Input::Label>("Unrelated"));
  caption->SetTarget(box);
  ASSERT_TRUE(window.Create(WindowOptions{}));

  const Provider label = Provider::For(*caption);
  const Provider control = Provider::For(*box);
  ASSERT_TRUE(label.LabelTarget().value.has_value());
  EXPECT_EQ(*label.LabelTarget().value, control);
  EXPECT_EQ(control.Labels().value, std::vector<Provider>{label});
  EXPECT_FALSE(Provider::For(*other).LabelTarget().value.has_value());
  EXPECT_TRUE(Provider::For(*other).Labels().value.empty());

  // A hidden label names nothing, and a label whose control is hidden names nothing either.
  caption->SetVisible(false);
  EXPECT_TRUE(control.Labels().value.empty());
  caption->SetVisible(true);
  box->SetVisible(false);
  EXPECT_FALSE(label.LabelTarget().value.has_value());
}

}  // namespace
}  // namespace Quarlo::Widget::Access
