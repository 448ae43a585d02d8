/*
 * Holds the steps the pages and the strip share through their ShownView: fit and zoom-step
 * commands, with notices when settings ask for them, the wiring of the view's wheel, clicks,
 * context menu and gestures to the surface, and the screen-reader description. FitModeOf and
 * FitCommandOf map between fit commands and fit modes in both directions. RunZoomCommand is the
 * single entry for commands and reports Change::State whenever it accepts one.
 */
#include "app/surfaces/shown_view_support.h"

#include <optional>
#include <string>

#include "app/surfaces/finger_gestures.h"
#include "app/surfaces/surface_host.h"
#include "core/settings/settings.h"
#include "core/sources/picture_list.h"
#include "core/text/strings.h"
#include "views/shown_view.h"
#include "widget/events.h"

namespace App {

using Quarlo::View::FitMode;
using Quarlo::View::TextId;

namespace {

// The fit mode each fit command chooses; none for any other command.
std::optional<FitMode> FitModeOf(CommandId id) {
  switch (id) {
    case CommandId::ZoomFit:
      return FitMode::Fit;
    case CommandId::ZoomOriginal:
      return FitMode::ActualSize;
    case CommandId::FitWidth:
      return FitMode::FitWidth;
    case CommandId::FitHeight:
      return FitMode::FitHeight;
    case CommandId::FitFill:
      return FitMode::Fill;
    default:
      return std::nullopt;
  }
}

// The setting is written before the view follows, and it changes even with nothing open; only the
// notice waits for an open list.
void SetFit(FitMode mode, CommandId id, ShownView& view, SurfaceHost& host) {
  Quarlo::View::Settings& settings = host.SettingsRecord();
  settings.fitMode = mode;
  view.SetFit(mode);
  if (settings.notices && !host.List().items.empty()) host.Notice(Label(id));
}

void StepZoom(int direction, ShownView& view, SurfaceHost& host) {
  // Unlike a fit, a zoom step with nothing open does nothing at all, though the caller still
  // reports Change::State.
  if (host.List().items.empty()) return;
  // No anchor is passed, so the step is about the view's centre.
  view.StepZoom(direction, std::nullopt);
  if (host.SettingsRecord().notices) {
    host.Notice(
        Quarlo::View::FormatText(TextId::ZoomPercent, {std::to_string(ZoomPercent(view.EffectiveZoom()))}));
  }
}

}  // namespace

bool RunZoomCommand(CommandId id, ShownView& view, SurfaceHost& host) {
  if (const std::optional<FitMode> mode = FitModeOf(id)) {
    SetFit(*mode, id, view, host);
  } else if (id == CommandId::ZoomIn || id == CommandId::ZoomOut) {
    StepZoom(id == CommandId::ZoomIn ? +1 : -1, view, host);
  } else {
    return false;
  }
  host.Changed(Change::State);
  return true;
}

CommandId FitCommandOf(FitMode mode) {
  switch (mode) {
    case FitMode::Fill:
      return CommandId::FitFill;
    case FitMode::FitWidth:
      return CommandId::FitWidth;
    case FitMode::FitHeight:
      return CommandId::FitHeight;
    case FitMode::ActualSize:
      return CommandId::ZoomOriginal;
    case FitMode::Fit:
      break;
  }
  return CommandId::ZoomFit;
}

void RouteViewInput(ShownView& view, SurfaceHost& host,
                    std::function<void(const Quarlo::Widget::WheelEvent&)> wheel,
                    std::function<void(Quarlo::Widget::Point, int, Quarlo::Widget::PointerButton)> click) {
  using Quarlo::Widget::Point;
  // host is captured by reference, so it must outlive the view's handlers.
  view.SetOnWheel([&host, wheel = std::move(wheel)](const Quarlo::Widget::WheelEvent& event) {
    // Answering false with nothing open leaves the wheel unhandled by the view.
    if (host.List().items.empty()) return false;
    const HostEvent scope(host);
    wheel(event);
    return true;
  });
  view.SetOnClick(
      [&host, click = std::move(click)](Point at, int clicks, Quarlo::Widget::PointerButton button) {
        const HostEvent scope(host);
        click(at, clicks, button);
      });
  view.SetOnContextMenu([&host, &view](Point at) {
    // A zero-size rectangle at the click converts just the point to screen coordinates for the
    // menu.
    const Quarlo::Widget::Rect screen = view.RectToScreen(Quarlo::Widget::Rect{at.x, at.y, 0, 0});
    host.ShowContextMenu(Point{screen.x, screen.y});
  });
}

void RouteViewGestures(ShownView& view, SurfaceHost& host, FingerGestures& fingers) {
  view.SetOnGesture([&host, &fingers](const Quarlo::Widget::GestureEvent& event) {
    if (host.List().items.empty()) return false;
    const HostEvent scope(host);
    return fingers.Handle(event);
  });
  // Any press stops a running glide, even while nothing is open.
  view.SetOnPress([&fingers] { fingers.StopGlide(); });
}

void DescribeView(ShownView& view, const std::string& name, const std::string& place) {
  // Name and help text are set only when they differ, so screen readers are told only of a real
  // change.
  if (view.AccessibleName() != name) view.SetAccessibleName(name);
  if (view.helpText == place) return;
  view.helpText = place;
  view.RaiseAutomationEvent(Quarlo::Widget::AutomationEvent::HelpTextChanged);
}

}  // namespace App
