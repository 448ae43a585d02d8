// Input routing of a window and a dialog's keys, on headless windows, and host timers through the
// window's native one-shot timer on the headless clock.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/headless_window.h"
#include "widget/events.h"
#include "widget/window.h"

namespace Quarlo::Widget {
namespace {

using Log = std::vector<std::string>;

// A widget of a fixed size at a fixed place whose handlers log and answer as told.
class Pad : public Widget {
 public:
  // log is not owned; the Log must outlive the pad.
  Pad(std::string name, Rect slot, Log* log) : name(std::move(name)), slot(slot), log(log) {}

  // Desired size is ignored; each child is placed at its own slot relative to this pad, so every
  // child must be a Pad.
  Size MeasureOverride(Size) override { return {}; }
  void ArrangeOverride(Size) override {
    for (const auto& child : Children()) child->Arrange(static_cast<Pad*>(child.get())->slot);
  }
  bool IsFocusable() const override { return focusable; }
  // Each routed handler logs the event with its local position, runs the matching hook, and
  // answers with its flag. The wheel is always handled.
  bool OnPointerDown(const PointerEvent& e) override { return Note("down", e.position, handlesDown); }
  bool OnPointerUp(const PointerEvent& e) override { return Note("up", e.position, handlesUp); }
  bool OnWheel(const WheelEvent& e) override { return Note("wheel", e.position, true); }
  bool OnKeyDown(const KeyEvent&) override { return Note("key", {}, handlesKeys); }
  bool OnChar(const CharEvent&) override { return Note("char", {}, handlesKeys); }
  // Enter and leave only run their hooks and log nothing, so hover tests read state instead of the
  // log.
  void OnPointerEnter() override { Run(onEnter); }
  void OnPointerLeave() override { Run(onLeave); }
  void OnCaptureLost() override { log->push_back("capture lost " + name); }
  // Logging the invoke lets the dialog test see which button Enter or Escape clicked.
  bool Invoke() override {
    log->push_back("invoke " + name);
    return true;
  }
  bool IsHitTestVisible() const override { return hitTestVisible; }
  char16_t AccessKey() const override { return accessKey; }
  // Focus is taken before the hook runs. When the hook removes the pad, the window must then drop
  // a focus it has just been given.
  void OnAccessKey() override {
    log->push_back("access " + name);
    Focus(FocusReason::Keyboard);
    Run(onAccess);
  }

  // Each runs from a copy, so that it may destroy the widget it belongs to.
  std::function<void()> onDown, onUp, onWheel, onKey, onChar, onEnter, onLeave, onAccess;
  std::string name;
  Rect slot;
  Log* log;
  bool handlesDown = false;
  bool handlesUp = false;
  bool handlesKeys = false;
  bool focusable = false;
  char16_t accessKey = 0;

 private:
  // An empty hook is a no-op, so unset hooks cost nothing.
  static void Run(std::function<void()> hook) {
    if (hook) hook();
  }
  // Coordinates are logged truncated to int. The event names are distinct, so once the matching
  // hook has run, no member of this pad is read again. Only the handled parameter is returned,
  // which keeps a hook that destroys the pad from being followed by access to it.
  bool Note(const std::string& what, Point p, bool handled) {
    log->push_back(what + " " + name + " " + std::to_string(static_cast<int>(p.x)) + "," +
                   std::to_string(static_cast<int>(p.y)));
    const std::pair<const char*, std::function<void()>*> hooks[] = {
        {"down", &onDown}, {"up", &onUp}, {"wheel", &onWheel}, {"key", &onKey}, {"char", &onChar}};
    for (const auto& [event, hook] : hooks) {
      if (what == event) Run(*hook);
    }
    return handled;
  }
};

// Window rectangles: root (0, 0)-(400, 300), panel (100, 50)-(300, 250), button (120, 80)-(200,
// 120). Point (130, 90) is button-local (10, 10) and panel-local (30, 40).
struct Tree {
  explicit Tree(Window& window) {
    auto r = std::make_unique<Pad>("root", Rect{0, 0, 400, 300}, &log);
    auto p = std::make_unique<Pad>("panel", Rect{100, 50, 200, 200}, &log);
    auto b = std::make_unique<Pad>("button", Rect{20, 30, 80, 40}, &log);
    button = b.get();
    panel = p.get();
    p->AddChild(std::move(b));
    r->AddChild(std::move(p));
    // The pad is cast to keep the installed root as a Pad pointer.
    root = static_cast<Pad*>(window.SetRoot(std::move(r)));
    window.SetClientSize({400, 300});
    window.UpdateLayout();
  }
  Log log;
  Pad* root;
  Pad* panel;
  Pad* button;
};

// A single left click; the same event serves as a release.
PointerEvent Press(float x, float y) {
  PointerEvent e;
  e.position = {x, y};
  e.button = PointerButton::Left;
  e.clicks = 1;
  return e;
}

// The key is a virtual-key code and modifiers is a bit set.
KeyEvent Key(uint32_t vk, uint8_t modifiers = 0) {
  KeyEvent e;
  e.key = vk;
  e.modifiers = modifiers;
  return e;
}

TEST(WindowInput, PressBubblesInLocalSpaceAndTheHandlerHoldsThePointerUntilRelease) {
  Window window;
  Tree tree(window);
  tree.panel->handlesDown = true;
  // The button does not handle the press, so it bubbles to the panel, which does and stops it
  // before the root. Each handler gets the point in its own space.
  window.PointerDown(Press(130, 90));
  EXPECT_EQ(tree.log, (Log{"down button 10,10", "down panel 30,40"}));
  EXPECT_EQ(window.Captured(), tree.panel);
  EXPECT_TRUE(tree.panel->IsPressed());
  tree.log.clear();
  // Released outside: the captured panel still gets it.
  window.PointerUp(Press(5, 5));
  // The release goes to the captured panel first, at (5 − 100, 5 − 50). The panel does not handle
  // it, so it bubbles to the root. Capture is lost only after the release has been delivered.
  EXPECT_EQ(tree.log, (Log{"up panel -95,-45", "up root 5,5", "capture lost panel"}));
  EXPECT_EQ(window.Captured(), nullptr);
  EXPECT_FALSE(tree.panel->IsPressed());
}

TEST(WindowInput, ARootWithAMarginIsHitWhereItIsDrawn) {
  Window window;
  Tree tree(window);
  tree.root->SetMargin(16, 16, 0, 0);
  window.UpdateLayout();
  tree.button->handlesDown = true;
  // The button lies at (100 + 20, 50 + 30) inside the root, which starts at (16, 16); its bottom-right
  // corner would be missed if the margin were left out.
  window.PointerDown(Press(16 + 195, 16 + 115));
  // Window (211, 131) minus the root margin 16 and the button's offset (120, 80) inside the root
  // gives local (75, 35).
  EXPECT_EQ(tree.log, (Log{"down button 75,35"}));
  window.PointerUp(Press(16 + 195, 16 + 115));
  // After the release, hover is taken from the released point, which is over the button.
  EXPECT_EQ(window.Hovered(), tree.button);
}

TEST(WindowInput, DisabledWidgetsAreSkippedWhileBubbling) {
  Window window;
  Tree tree(window);
  tree.panel->SetEnabled(false);
  tree.root->handlesDown = true;
  window.PointerDown(Press(130, 90));
  // Neither the disabled panel nor the button inside it hears the press; only the root, which is
  // outside the disabled subtree, receives it.
  EXPECT_EQ(tree.log, (Log{"down root 130,90"}));
}

TEST(WindowInput, HoverMarksTheWholeChainAndLeaveClearsIt) {
  Window window;
  Tree tree(window);
  PointerEvent move;
  move.position = {130, 90};
  // Each ancestor of the widget under the pointer is marked hovered as well.
  window.PointerMove(move);
  EXPECT_EQ(window.Hovered(), tree.button);
  EXPECT_TRUE(tree.button->IsHovered() && tree.panel->IsHovered() && tree.root->IsHovered());
  move.position = {350, 280};
  window.PointerMove(move);
  // At (350, 280) only the root is under the pointer, so the button and panel lose hover.
  EXPECT_FALSE(tree.button->IsHovered() || tree.panel->IsHovered());
  EXPECT_TRUE(tree.root->IsHovered());
  window.PointerLeave();
  EXPECT_FALSE(tree.root->IsHovered());
  EXPECT_EQ(window.Hovered(), nullptr);
}

TEST(WindowInput, PressFocusesTheNearestFocusableAncestorWithoutTheFocusVisual) {
  Window window;
  Tree tree(window);
  tree.panel->focusable = true;
  // The button is not focusable, so focus goes up to its nearest focusable ancestor, the panel.
  window.PointerDown(Press(130, 90));
  EXPECT_EQ(window.Focused(), tree.panel);
  // Focus from a pointer press does not turn on the focus visual; Tab does.
  EXPECT_FALSE(window.FocusVisible());
}

TEST(WindowInput, TabAndShiftTabFromNothingAndCtrlTabIsNotNavigation) {
  Window window;
  Tree tree(window);
  tree.root->focusable = tree.panel->focusable = tree.button->focusable = true;
  // 0x09 is Tab. With nothing focused, Tab focuses the first focusable widget in tree order, and
  // Shift+Tab the last.
  EXPECT_TRUE(window.KeyDown(Key(0x09)));
  EXPECT_EQ(window.Focused(), tree.root);
  EXPECT_TRUE(window.FocusVisible());
  window.KeyDown(Key(0x09));
  EXPECT_EQ(window.Focused(), tree.panel);
  window.SetFocus(nullptr, FocusReason::Programmatic);
  window.KeyDown(Key(0x09, Modifier::Shift));
  EXPECT_EQ(window.Focused(), tree.button);
  // Ctrl+Tab is passed on unhandled and focus stays where it was.
  EXPECT_FALSE(window.KeyDown(Key(0x09, Modifier::Ctrl)));
  EXPECT_EQ(window.Focused(), tree.button);
}

TEST(WindowInput, KeysGoToTheFocusedWidgetAndBubble) {
  Window window;
  Tree tree(window);
  tree.button->focusable = true;
  tree.root->handlesKeys = true;
  window.SetFocus(tree.button, FocusReason::Programmatic);
  // Key events start at the focused widget and bubble until one handles them. Logged positions are
  // 0,0 because keys carry no point.
  EXPECT_TRUE(window.KeyDown(Key('A')));
  EXPECT_EQ(tree.log, (Log{"key button 0,0", "key panel 0,0", "key root 0,0"}));
}

TEST(WindowInput, WheelReachesTheDeepestVisibleWidgetEvenWhenItIgnoresClicks) {
  Window window;
  Tree tree(window);
  // Hit-test visibility is turned off on all three, yet the wheel still goes to the deepest widget
  // under the pointer.
  tree.button->hitTestVisible = false;
  tree.panel->hitTestVisible = false;
  tree.root->hitTestVisible = false;
  WheelEvent wheel;
  wheel.position = {130, 90};
  wheel.deltaY = 1;
  window.Wheel(wheel);
  // The button handles the wheel, so it does not bubble further.
  EXPECT_EQ(tree.log, (Log{"wheel button 10,10"}));
}

TEST(WindowInput, AHandlerThatDestroysTheWindowEndsTheDispatch) {
  auto window = std::make_unique<Window>();
  Tree tree(*window);
  Log& log = tree.log;
  // The hook destroys the window, and with it the whole tree, during the press.
  tree.button->onDown = [&window] { window.reset(); };
  window->PointerDown(Press(130, 90));
  EXPECT_EQ(window, nullptr);
  // After the button's handler returns, no ancestor is called.
  EXPECT_EQ(log, (Log{"down button 10,10"}));
}

// The ways a handler takes its own widget out of the tree: a button that removes itself, a click that
// replaces the panel around it, a page change that gives the window a new root.
enum class Removal { Self, Parent, NewRoot };

struct RemovalCase {
  const char* name;
  Removal removal;
};

// Each case takes the button out of the tree a different way.
constexpr RemovalCase kRemovals[] = {{"removes itself", Removal::Self},
                                     {"removes its parent", Removal::Parent},
                                     {"sets a new root", Removal::NewRoot}};

// Returns a hook that takes the button out of the window's tree (and destroys it) as the case says.
std::function<void()> RemoveButton(Window& window, Tree& tree, Removal removal) {
  // The hook holds the window and tree by reference, so both must outlive it. The new root shares
  // the tree's log, so any event reaching it would show up there.
  return [&window, &tree, removal] {
    switch (removal) {
      case Removal::Self:
        tree.panel->RemoveChild(tree.button);
        break;
      case Removal::Parent:
        tree.root->RemoveChild(tree.panel);
        break;
      case Removal::NewRoot:
        window.SetRoot(std::make_unique<Pad>("page", Rect{0, 0, 400, 300}, &tree.log));
        break;
    }
  };
}

TEST(WindowInput, APressWhoseHandlerRemovesItsWidgetLeavesNoCaptureOrPressedWidget) {
  for (const RemovalCase& c : kRemovals) {
    SCOPED_TRACE(c.name);
    Window window;
    Tree tree(window);
    tree.button->handlesDown = true;
    // The button handles the press, so it would take capture; removing it during its own handler
    // must leave nothing captured or pressed.
    tree.button->onDown = RemoveButton(window, tree, c.removal);
    window.PointerDown(Press(130, 90));
    EXPECT_EQ(tree.log, (Log{"down button 10,10"}));
    EXPECT_EQ(window.Captured(), nullptr);
    EXPECT_EQ(window.Pressed(), nullptr);
    // The later release must not restore capture to anything.
    window.PointerUp(Press(130, 90));
    EXPECT_EQ(window.Captured(), nullptr);
  }
}

TEST(WindowInput, RoutedEventsStopAtAHandlerThatRemovesItsWidget) {
  struct Route {
    const char* name;
    // Pointer to the Pad hook member this route triggers.
    std::function<void()> Pad::*hook;
    std::function<bool(Window&)> send;  // returns whether the window reports the event as handled
  };
  // The release and wheel senders return true unconditionally, so their handled check always
  // passes. Only the key, character and access-key routes report the window's own answer.
  const Route routes[] = {
      {"release", &Pad::onUp,
       [](Window& w) {
         w.PointerUp(Press(130, 90));
         return true;
       }},
      {"wheel", &Pad::onWheel,
       [](Window& w) {
         WheelEvent e;
         e.position = {130, 90};
         w.Wheel(e);
         return true;
       }},
      {"key", &Pad::onKey, [](Window& w) { return w.KeyDown(Key('A')); }},
      {"character", &Pad::onChar,
       [](Window& w) {
         CharEvent e;
         e.codePoint = U'a';
         return w.Char(e);
       }},
      {"access key", &Pad::onAccess,
       [](Window& w) {
         CharEvent e;
         e.codePoint = U's';
         e.modifiers = Modifier::Alt;
         e.system = true;
         return w.Char(e);
       }},
  };
  for (const Route& route : routes) {
    for (const RemovalCase& c : kRemovals) {
      for (bool handles : {false, true}) {
        SCOPED_TRACE(std::string(route.name) + ", the handler " + c.name +
                     (handles ? " and handles it" : ""));
        Window window;
        Tree tree(window);
        // The button is focused and has access key S, so key, character and access-key events all
        // start at it.
        tree.button->focusable = true;
        tree.button->accessKey = u'S';
        tree.button->handlesKeys = tree.button->handlesUp = handles;
        window.SetFocus(tree.button, FocusReason::Programmatic);
        // A release needs an earlier press so the button holds capture and is pressed. The log is
        // cleared after so the press entry is not counted.
        if (route.hook == &Pad::onUp) window.PointerDown(Press(130, 90));
        tree.log.clear();
        tree.button->*route.hook = RemoveButton(window, tree, c.removal);
        const bool handled = route.send(window);
        // Nothing above the removed widget hears of the event, and the window holds nothing of it.
        ASSERT_EQ(tree.log.size(), 1u);
        // No entry comes from the new root.
        EXPECT_EQ(tree.log[0].find("page"), std::string::npos);
        // An access-key match is reported handled even when the pad's handlers do not handle keys.
        if (handles || route.hook == &Pad::onAccess) {
          EXPECT_TRUE(handled);
        }
        // Focus, capture and press must all be cleared, whichever way the focused button left the
        // tree.
        EXPECT_EQ(window.Focused(), nullptr);
        EXPECT_EQ(window.Captured(), nullptr);
        EXPECT_EQ(window.Pressed(), nullptr);
      }
    }
  }
}

TEST(WindowInput, HoverHandlersThatRemoveTheirWidgetEndTheHoverUpdate) {
  for (const RemovalCase& c : kRemovals) {
    for (bool onEnter : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (onEnter ? " when the pointer enters" : " when the pointer leaves"));
      Window window;
      Tree tree(window);
      PointerEvent move;
      move.position = {130, 90};
      // In the enter case the first move into the button fires the hook. In the leave case the
      // pointer first hovers the button, then moves to (350, 280), leaving it.
      if (onEnter) {
        tree.button->onEnter = RemoveButton(window, tree, c.removal);
      } else {
        window.PointerMove(move);
        tree.button->onLeave = RemoveButton(window, tree, c.removal);
        move.position = {350, 280};
      }
      window.PointerMove(move);
      // The widget under the pointer is either one that is still in the tree, or none until the next move.
      Widget* hovered = window.Hovered();
      if (hovered) {
        EXPECT_TRUE(hovered == window.Root() || window.Root()->IsAncestorOf(hovered));
      }
      // Every widget from the hovered one up to the root must be marked hovered.
      for (Widget* w = hovered; w; w = w->Parent()) EXPECT_TRUE(w->IsHovered());
      window.UpdateLayout();  // a new root has no size before its first layout
      move.position = {10, 10};
      window.PointerMove(move);
      // (10, 10) is over the root alone, so a normal hover resumes after the removal.
      EXPECT_EQ(window.Hovered(), window.Root());
      EXPECT_TRUE(window.Root()->IsHovered());
    }
  }
}

TEST(WindowInput, AltCharactersTriggerAccessKeysInTurn) {
  Window window;
  Tree tree(window);
  tree.panel->accessKey = u'S';
  tree.button->accessKey = u'S';
  tree.panel->focusable = tree.button->focusable = true;
  CharEvent altS;
  altS.codePoint = U's';
  altS.modifiers = Modifier::Alt;
  altS.system = true;
  // The panel and button share S, and lowercase s matches it. Repeated Alt+S moves through the
  // matches in tree order and wraps back to the panel.
  EXPECT_TRUE(window.Char(altS));
  EXPECT_TRUE(window.Char(altS));
  EXPECT_TRUE(window.Char(altS));
  EXPECT_EQ(tree.log, (Log{"access panel", "access button", "access panel"}));
  altS.codePoint = U'x';
  // No widget has x, so the character is passed on unhandled.
  EXPECT_FALSE(window.Char(altS));
  // A hidden widget's key does not match.
  tree.panel->SetVisible(false);
  // Hiding the panel also hides the button inside it, so no S remains to match.
  altS.codePoint = U'S';
  tree.log.clear();
  EXPECT_FALSE(window.Char(altS));
  EXPECT_TRUE(tree.log.empty());
}

TEST(DialogKeys, EnterAndEscapeUseTheDefaultAndCancelWidgets) {
  Dialog dialog;
  Tree tree(dialog);
  // Without buttons, Enter is passed on; Escape is always handled.
  EXPECT_FALSE(dialog.KeyDown(Key(0x0D)));
  EXPECT_TRUE(dialog.KeyDown(Key(0x1B)));
  dialog.SetDefaultButton(tree.button);
  dialog.SetCancelButton(tree.panel);
  tree.log.clear();
  EXPECT_TRUE(dialog.KeyDown(Key(0x0D)));
  EXPECT_TRUE(dialog.KeyDown(Key(0x1B)));
  EXPECT_FALSE(dialog.KeyDown(Key(0x0D, Modifier::Ctrl)));
  // The focused-less key goes to the root first, then to the dialog's default or cancel handling.
  // Ctrl+Enter reaches the root but clicks nothing and stays unhandled.
  EXPECT_EQ(tree.log, (Log{"key root 0,0", "invoke button", "key root 0,0", "invoke panel", "key root 0,0"}));
  // A default button that is disabled in its tree is not clicked.
  tree.panel->SetEnabled(false);
  EXPECT_FALSE(dialog.KeyDown(Key(0x0D)));
}

using Testing::AdvanceHeadlessClock;

// Timers: a 0.03 s one-shot, a 0 s one-shot, and a 0.001 s repeater that cancels itself on its
// third run.
TEST(WindowTimers, HostTimersRunOnTheNativeOneShotTimer) {
  Window window;
  Tree tree(window);
  std::vector<std::string> fired;
  int repeats = 0;
  // The repeater's id is declared before the call so the callback, which holds it by reference,
  // sees the id StartTimer returns.
  uint64_t repeating = 0;
  tree.button->StartTimer(
      0.03, [&] { fired.push_back("late"); }, false);
  tree.panel->StartTimer(
      0, [&] { fired.push_back("now"); }, false);
  repeating = tree.root->StartTimer(
      0.001,
      [&] {
        // Cancelling a timer from inside its own callback is allowed.
        if (++repeats == 3) window.CancelTimer(repeating);
      },
      true);
  // After 0.01 s the zero-delay timer has fired and the repeater has stopped at 3 runs, although
  // about 10 periods have passed.
  AdvanceHeadlessClock(0.01);
  EXPECT_EQ(fired, (std::vector<std::string>{"now"}));
  EXPECT_EQ(repeats, 3);
  AdvanceHeadlessClock(0.03);
  EXPECT_EQ(fired, (std::vector<std::string>{"now", "late"}));
  // Fired one-shots and the cancelled repeater are all gone from the window's count.
  EXPECT_EQ(window.TimerCount(), 0u);
}

TEST(WindowTimers, RemovingTheOwnerForgetsItsTimers) {
  Window window;
  Tree tree(window);
  bool fired = false;
  tree.button->StartTimer(
      0.01, [&] { fired = true; }, false);
  // Removing the owning widget from the tree drops its pending timer.
  tree.panel->RemoveChild(tree.button);
  EXPECT_EQ(window.TimerCount(), 0u);
  AdvanceHeadlessClock(0.05);
  EXPECT_FALSE(fired);
}

TEST(WindowTimers, ACallbackMayDestroyItsWindow) {
  auto window = std::make_unique<Window>();
  Tree tree(*window);
  bool laterFired = false;
  // Both timers are due at 0.001 s. The button's timer was started first and destroys the window;
  // the test expects the panel's timer, due at the same time, never to run.
  tree.button->StartTimer(
      0.001, [&window] { window.reset(); }, false);
  tree.panel->StartTimer(
      0.001, [&laterFired] { laterFired = true; }, false);
  AdvanceHeadlessClock(0.002);
  EXPECT_EQ(window, nullptr);
  AdvanceHeadlessClock(0.03);
  EXPECT_FALSE(laterFired);
}

}  // namespace
}  // namespace Quarlo::Widget
