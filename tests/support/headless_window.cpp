// The headless native window and the screen it lives on.

#include "support/headless_window.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "widget/animator.h"
#include "widget/utf_text.h"
#include "widget/window.h"

namespace Quarlo::Widget::Testing {
namespace {

// AdvanceHeadlessClock fires at most this many timers in one call, so a timer that keeps re-arming itself
// at once cannot hang a test.
constexpr int kMaxTimersPerAdvance = 100000;

// The headless clock in seconds, starting at 0; the shown code only ever raises it, through
// std::max, so it never runs backwards.
double& Clock() {
  static double now = 0;
  return now;
}

// The window whose timer falls due first, at or before the time given; null when none does.
HeadlessWindow* FirstDue(double until) {
  HeadlessWindow* first = nullptr;
  for (HeadlessWindow* w : LiveWindows()) {
    // Ties go to the window earliest in LiveWindows, because only a strictly earlier due time
    // replaces first.
    if (w->timerDue >= 0 && w->timerDue <= until && (!first || w->timerDue < first->timerDue)) first = w;
  }
  return first;
}

bool IsSideButton(PointerButton button) {
  return button == PointerButton::Back || button == PointerButton::Forward;
}

}  // namespace

// Never destroyed, as the toolkit's own list of windows: a window may end after the static objects.
std::vector<HeadlessWindow*>& LiveWindows() {
  static auto* windows = new std::vector<HeadlessWindow*>;
  return *windows;
}

double HeadlessNow() { return Clock(); }

// A loop timer fires only when it is strictly earlier than the first window timer, so on a tie the
// window timer fires first. The clock jumps to the due time but never moves back, so a timer whose
// due time has already passed fires at the current time.
bool FireNextHeadlessTimer(double until) {
  HeadlessWindow* due = FirstDue(until);
  const double loopDue = NextLoopTimerDue();
  if (loopDue >= 0 && loopDue <= until && (!due || loopDue < due->timerDue)) {
    Clock() = std::max(Clock(), loopDue);
    FireFirstLoopTimer();
    return true;
  }
  if (!due) return false;
  Clock() = std::max(Clock(), due->timerDue);
  due->timerDue = -1;  // one-shot: disarmed before it fires, as the native timer is
  due->Owner().FireTimers();
  return true;
}

// Example: with the clock at 1.0 and timers due at 1.2 and 1.4, AdvanceHeadlessClock(0.5) fires
// the first at 1.2, then the second at 1.4, and leaves the clock at 1.5. A callback that re-arms
// for 0.1 at 1.2 fires again at 1.3 in the same call.
void AdvanceHeadlessClock(double seconds) {
  const double target = Clock() + seconds;
  for (int fired = 0; fired < kMaxTimersPerAdvance && FireNextHeadlessTimer(target); ++fired) {
  }
  // The clock reaches the target even when the cap ends the loop early; any timers still due are
  // then in the past.
  Clock() = std::max(Clock(), target);
}

// Registering in LiveWindows lets timers and NativeScreenRectOf find this window, and pointing the
// animator at the headless clock makes animations advance only when a test moves the clock.
HeadlessWindow::HeadlessWindow(Window& window) : window_(window) {
  LiveWindows().push_back(this);
  window_.GetAnimator().SetClock([] { return HeadlessNow(); });
}

// Removing itself keeps FirstDue and handle lookups from reaching a destroyed window.
HeadlessWindow::~HeadlessWindow() { std::erase(LiveWindows(), this); }

// Throws std::bad_cast when the window's native object is not a HeadlessWindow.
HeadlessWindow& HeadlessWindow::Of(Window& window) { return dynamic_cast<HeadlessWindow&>(window.Native()); }

// Explicit bounds are used as given. Otherwise the client area starts at the requested position
// shifted by frameInset, or at the work area's corner, and its DIP size is scaled and rounded to
// pixels. The size reported back is pixels divided by the scale: at 144 DPI, 101 DIPs becomes 152
// pixels and then 101.33 DIPs.
bool HeadlessWindow::Create() {
  const WindowOptions& o = window_.Options();
  const float scale = dpi / 96.0f;
  if (o.hasBounds) {
    bounds = o.bounds;
  } else {
    const Point at = o.hasPosition ? Point{o.position.x + frameInset.x, o.position.y + frameInset.y}
                                   : Point{kHeadlessWorkArea.x, kHeadlessWorkArea.y};
    bounds = Rect{at.x, at.y, std::round(o.size.width * scale), std::round(o.size.height * scale)};
  }
  exists = true;
  topmost = o.topmost;
  title = o.title;
  window_.SetDpi(dpi);
  window_.SetClientSize(Size{bounds.width / scale, bounds.height / scale});
  return true;
}

void HeadlessWindow::DestroySilently() {
  exists = false;
  visible = false;
  active = false;
  captured = false;
  timerDue = -1;
}

void HeadlessWindow::Destroy() {
  if (!exists) return;
  DestroySilently();
  window_.NativeDestroyed();
}

// The handle is this object's address while the window exists and null otherwise, so handle
// lookups match only live windows.
NativeHandle HeadlessWindow::Handle() const { return exists ? const_cast<HeadlessWindow*>(this) : nullptr; }

void HeadlessWindow::Show(bool activate) {
  if (!exists) return;
  visible = true;
  // Popups, and windows whose options mark them not activatable, are shown without taking the
  // focus and are not counted in activations.
  if (activate && window_.Options().activatable && !window_.IsPopup()) {
    ++activations;
    SetActive(true);
  }
}

void HeadlessWindow::Hide() {
  visible = false;
  if (active) SetActive(false);
}

void HeadlessWindow::SetCapture(bool capture) {
  captureRequests.push_back(capture);
  // Every request is recorded, even on a destroyed window, but the capture is held only while the
  // window exists.
  captured = capture && exists;
}

// Each window has one timer: a new call replaces any pending due time, and a negative delay
// disarms it.
void HeadlessWindow::ArmTimer(double seconds) { timerDue = seconds < 0 ? -1 : HeadlessNow() + seconds; }

void HeadlessWindow::SetFullScreen(bool value) {
  if (!exists || value == fullScreen) return;
  // When the window is already maximised, normalBounds still holds the placement from before
  // maximising, so it is kept. restoreBounds below records the current bounds, maximised or not.
  if (value && !maximized) normalBounds = bounds;
  fullScreen = value;
  if (value) {
    restoreBounds = bounds;
    Resize(Size{kHeadlessWorkArea.width / (dpi / 96.0f), kHeadlessWorkArea.height / (dpi / 96.0f)});
    bounds.x = kHeadlessWorkArea.x;
    bounds.y = kHeadlessWorkArea.y;
  } else {
    const Rect back = restoreBounds;
    // Resize sets the client size from the saved rectangle, then the saved position is restored as
    // well.
    Resize(Size{back.width / (dpi / 96.0f), back.height / (dpi / 96.0f)});
    bounds = back;
  }
}

void HeadlessWindow::MoveTo(Point screen) {
  // The point places the frame's corner, so the client area lands frameInset further in;
  // NormalPlacement subtracts the inset again.
  bounds.x = screen.x + frameInset.x;
  bounds.y = screen.y + frameInset.y;
}

void HeadlessWindow::SetMaximized(bool value) {
  if (!exists || value == maximized) return;
  maximized = value;
  // Under full screen only the state changes; the monitor stays covered.
  if (fullScreen) return;
  const float scale = dpi / 96.0f;
  if (value) {
    // Saved so that un-maximising and NormalPlacement can return to the restored placement.
    normalBounds = bounds;
    Resize(Size{kHeadlessWorkArea.width / scale, kHeadlessWorkArea.height / scale});
    bounds.x = kHeadlessWorkArea.x;
    bounds.y = kHeadlessWorkArea.y;
  } else {
    const Rect back = normalBounds;
    Resize(Size{back.width / scale, back.height / scale});
    bounds = back;
  }
}

Rect HeadlessWindow::NormalPlacement() const {
  if (!exists) return {};
  // Example: normal bounds at (10, 30) with a frame inset of (0, 30) are reported as (10, 0), the
  // frame's corner.
  const Rect normal = maximized || fullScreen ? normalBounds : bounds;
  return Rect{normal.x - frameInset.x, normal.y - frameInset.y, normal.width, normal.height};
}

void HeadlessWindow::ResizeClient(Size size) {
  if (!exists) return;
  const float scale = dpi / 96.0f;
  // Rounds up less a small tolerance, so float error just above a whole pixel adds no extra pixel:
  // at 1.25, 100 DIPs gives 125 pixels and 100.4 gives 126.
  bounds.width = std::ceil(size.width * scale - 0.01f);
  bounds.height = std::ceil(size.height * scale - 0.01f);
  window_.SetClientSize(Size{bounds.width / scale, bounds.height / scale});
}

Point HeadlessWindow::WindowToScreen(Point point) const {
  const float scale = dpi / 96.0f;
  // Scaled DIPs are rounded to whole pixels; ScreenToWindow divides without rounding, so a round
  // trip can differ by less than one pixel's worth of DIPs.
  return Point{bounds.x + std::round(point.x * scale), bounds.y + std::round(point.y * scale)};
}

Point HeadlessWindow::ScreenToWindow(Point screen) const {
  const float scale = dpi / 96.0f;
  return Point{(screen.x - bounds.x) / scale, (screen.y - bounds.y) / scale};
}

void HeadlessWindow::SetImeTarget(bool acceptsIme, Rect caret) {
  imeTarget = acceptsIme;
  // A call that declines input keeps the previous caret, so the last accepted caret stays
  // readable.
  if (acceptsIme) imeCaret = caret;
}

void HeadlessWindow::RefreshCursor() { SetCursor(window_.CurrentCursor()); }

void HeadlessWindow::Press(Point at, PointerButton button, int32_t clicks, uint8_t modifiers) {
  // Each later step checks this weak token and stops touching window_ once the earlier step has
  // expired it.
  std::weak_ptr<const char> alive = window_.AliveToken();
  // The press stops here if PreTranslateInput took it, if the token expired, or if the window's
  // input is disabled. Offer runs even when input is disabled.
  if (Offer(WindowInput::Kind::ButtonPress, at, button, clicks, modifiers) || alive.expired() ||
      !window_.IsInputEnabled()) {
    return;
  }
  if (IsSideButton(button)) return;
  PointerEvent e;
  e.position = at;
  e.button = button;
  e.clicks = clicks;
  e.modifiers = modifiers;
  window_.PointerDown(e);
  // The cursor is refreshed after routing, since a handler may change the window's current cursor.
  if (!alive.expired()) RefreshCursor();
}

bool HeadlessWindow::Offer(WindowInput::Kind kind, Point at, PointerButton button, int32_t clicks,
                           uint8_t modifiers) {
  WindowInput input;
  input.kind = kind;
  input.screen = WindowToScreen(at);
  const Size client = window_.ClientSize();
  // Inside is tested in DIPs against the client size: x equal to the width counts as outside.
  input.inside = at.x >= 0 && at.y >= 0 && at.x < client.width && at.y < client.height;
  input.button = button;
  input.clicks = clicks;
  input.modifiers = modifiers;
  return window_.PreTranslateInput(input);
}

void HeadlessWindow::Release(Point at, PointerButton button, uint8_t modifiers) {
  std::weak_ptr<const char> alive = window_.AliveToken();
  // Unlike Press, a release always carries one click.
  if (Offer(WindowInput::Kind::ButtonRelease, at, button, 1, modifiers) || alive.expired()) return;
  if (!window_.IsInputEnabled() || IsSideButton(button)) return;
  PointerEvent e;
  e.position = at;
  e.button = button;
  e.clicks = 1;
  e.modifiers = modifiers;
  window_.PointerUp(e);
  if (!alive.expired()) RefreshCursor();
}

void HeadlessWindow::Move(Point at, uint8_t modifiers) {
  std::weak_ptr<const char> alive = window_.AliveToken();
  if (Offer(WindowInput::Kind::PointerMove, at, PointerButton::None, 0, modifiers) || alive.expired()) return;
  if (!window_.IsInputEnabled()) return;
  PointerEvent e;
  e.position = at;
  e.modifiers = modifiers;
  window_.PointerMove(e);
  if (!alive.expired()) RefreshCursor();
}

void HeadlessWindow::Leave() { window_.PointerLeave(); }

void HeadlessWindow::Scroll(const WheelEvent& event) {
  if (window_.IsInputEnabled()) window_.Wheel(event);
}

bool HeadlessWindow::KeyDown(const KeyEvent& event, std::string_view text) {
  // A disabled window reports the key as handled, so the caller does nothing more with it.
  if (!window_.IsInputEnabled()) return true;
  std::weak_ptr<const char> alive = window_.AliveToken();
  // A key code of 0 carries only text: it skips KeyDown and goes straight to the text.
  bool handled = event.key != 0 && window_.KeyDown(event);
  if (alive.expired() || text.empty()) return handled;
  // Ordinary text is committed whole. System text is split into code points, each sent as a Char
  // event with the key's modifiers, stopping once the token expires.
  if (!event.system) return window_.CommitText(text) || handled;
  for (char32_t c : CodePointsOf(text)) {
    CharEvent ch;
    ch.codePoint = c;
    ch.modifiers = event.modifiers;
    ch.system = true;
    handled = window_.Char(ch) || handled;
    if (alive.expired()) break;
  }
  return handled;
}

bool HeadlessWindow::KeyUp(const KeyEvent& event) { return window_.IsInputEnabled() && window_.KeyUp(event); }

void HeadlessWindow::Compose(const ImeEvent& event) {
  std::weak_ptr<const char> alive = window_.AliveToken();
  window_.Composition(event);
  // After an update the caret rectangle is read back from the window, so imeCaret follows the
  // composition.
  if (!alive.expired() && event.kind == ImeEventKind::Updated && imeTarget) imeCaret = window_.ImeCaretRect();
}

bool HeadlessWindow::Commit(std::string_view text) { return window_.CommitText(text); }

// Pixels are rounded here, unlike ResizeClient's ceiling: 100 DIPs at a scale of 1.25 gives 125
// pixels.
void HeadlessWindow::Resize(Size client) {
  const float scale = dpi / 96.0f;
  bounds.width = std::round(client.width * scale);
  bounds.height = std::round(client.height * scale);
  window_.SetClientSize(client);
}

void HeadlessWindow::ChangeDpi(float value) {
  dpi = value;
  window_.SetDpi(value);
  // The client keeps its size in pixels; its size in DIPs follows the new scale.
  window_.SetClientSize(Size{bounds.width / (value / 96.0f), bounds.height / (value / 96.0f)});
}

void HeadlessWindow::RequestClose() {
  WindowInput input;
  input.kind = WindowInput::Kind::CloseRequest;
  // The window is asked to close only when PreTranslateInput does not take the request.
  if (!window_.PreTranslateInput(input)) window_.RequestClose();
}

void HeadlessWindow::LoseCapture() {
  // The capture flag drops first; CaptureChanged follows only if PreTranslateInput left the event
  // and the token has not expired.
  captured = false;
  WindowInput input;
  input.kind = WindowInput::Kind::GrabLost;
  std::weak_ptr<const char> alive = window_.AliveToken();
  if (!window_.PreTranslateInput(input) && !alive.expired()) window_.CaptureChanged();
}

void HeadlessWindow::SetActive(bool value) {
  // Repeated values are ignored, so Activated runs only on a change.
  if (value == active) return;
  active = value;
  window_.Activated(value);
}

void HeadlessWindow::Paint(Canvas& canvas) { window_.Paint(canvas); }

}  // namespace Quarlo::Widget::Testing

namespace Quarlo::Widget {

std::unique_ptr<INativeWindow> CreateNativeWindow(Window& window) {
  return std::make_unique<Testing::HeadlessWindow>(window);
}

// One monitor: every rectangle maps to the same work area.
Rect NativeWorkAreaFor(Rect) { return Testing::kHeadlessWorkArea; }

Rect NativeScreenRectOf(NativeHandle handle) {
  // A handle is looked up, never followed: its window may be gone.
  for (const Testing::HeadlessWindow* w : Testing::LiveWindows()) {
    // The handle test keeps a null handle from matching destroyed windows, whose Handle is also
    // null.
    if (w->Handle() == handle && handle) return w->ClientScreenRect();
  }
  return {};
}

}  // namespace Quarlo::Widget
