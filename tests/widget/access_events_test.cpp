// Accessibility events: nothing flows before a client has asked for a window's elements, and each event
// reaches the bridge on the element it belongs to.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/headless_window.h"
#include "widget/access/events.h"
#include "widget/window.h"

namespace Quarlo::Widget::Access {
namespace {

class RecordingSink : public IEventSink {
 public:
  RecordingSink() { SetEventSink(this); }
  ~RecordingSink() override { SetEventSink(nullptr); }
  bool Listening() const override { return listening; }
  void Raise(const Provider& element, AutomationEvent kind) override {
    const std::string name = element.IsWindowElement() ? "window" : element.Properties().value.name;
    raised.push_back(std::to_string(static_cast<int>(kind)) + " " + name);
  }
  bool listening = true;
  std::vector<std::string> raised;
};

class Named : public Widget {
 public:
  Named(Quarlo::Widget::Role r, const std::string& name) {
    role = r;
    SetAccessibleName(name);
  }
  Size MeasureOverride(Size) override { return {20, 20}; }
};

std::string Event(AutomationEvent kind, const std::string& name) {
  return std::to_string(static_cast<int>(kind)) + " " + name;
}

// One test, because the gate is process-wide and never closes again: a menu popup raises nothing before a
// client asked, then opens and closes with events, and widget events land on their elements.
TEST(AccessEvents, MenuEventsFlowOnlyOnceAClientAskedAndEventsFindTheirElements) {
  RecordingSink sink;
  Popup menu;
  menu.SetRoot(std::make_unique<Named>(Role::Menu, "Context menu"));
  menu.ShowAt(10, 10, 100);
  menu.Close();
  EXPECT_TRUE(sink.raised.empty());

  MarkClientsSeen();
  menu.ShowAt(10, 10, 100);
  menu.Close();
  EXPECT_EQ(sink.raised, (std::vector<std::string>{Event(AutomationEvent::MenuOpened, "Context menu"),
                                                   Event(AutomationEvent::MenuClosed, "Context menu")}));

  // A client that stopped listening gets nothing.
  sink.raised.clear();
  sink.listening = false;
  menu.ShowAt(10, 10, 100);
  menu.Close();
  EXPECT_TRUE(sink.raised.empty());
  sink.listening = true;

  Window window;
  auto* root = window.SetRoot(std::make_unique<Named>(Role::Pane, ""));
  auto* plain = root->AddChild(std::make_unique<Named>(Role::Pane, ""));
  auto* button = plain->AddChild(std::make_unique<Named>(Role::Button, "Next image"));
  ASSERT_TRUE(window.Create(WindowOptions{}));
  sink.raised.clear();
  button->SetAccessibleName("Previous image");
  // A name change of a non-element widget has no element to land on; a structure change goes up to the
  // nearest element, here past the plain root to the window element.
  plain->SetAccessibleName("ignored");
  plain->RaiseAutomationEvent(AutomationEvent::StructureChanged);
  EXPECT_EQ(sink.raised, (std::vector<std::string>{Event(AutomationEvent::NameChanged, "Previous image"),
                                                   Event(AutomationEvent::StructureChanged, "window")}));
}

}  // namespace
}  // namespace Quarlo::Widget::Access
