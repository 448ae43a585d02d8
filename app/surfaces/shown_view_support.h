#pragma once
// What the pages and the strip do alike through the interface their views share (views/shown_view.h): the
// fit and zoom-step commands with their notices, and the description screen readers hear.

#include <functional>
#include <string>

#include "app/commands.h"
#include "core/settings/setting_choices.h"
#include "widget/geometry.h"

namespace Quarlo::Widget {
enum class PointerButton : uint8_t;
struct WheelEvent;
}  // namespace Quarlo::Widget

namespace App {

class FingerGestures;
class ShownView;
class SurfaceHost;

// Runs a fit command (the fit mode setting changes, the view follows, a notice names it) or a zoom step
// (the view zooms about its centre, a notice gives the new zoom); false for any other command.
bool RunZoomCommand(CommandId id, ShownView& view, SurfaceHost& host);
// The fit command that chooses a fit mode (the settings dialog's fit mode is applied as that command).
CommandId FitCommandOf(Quarlo::View::FitMode mode);

// Hands the view's input to its surface, each as one event of the host: the wheel (refused while nothing is
// open), clicks, and the context menu, which the host shows where the right button was released.
void RouteViewInput(ShownView& view, SurfaceHost& host,
                    std::function<void(const Quarlo::Widget::WheelEvent&)> wheel,
                    std::function<void(Quarlo::Widget::Point, int, Quarlo::Widget::PointerButton)> click);

// Hands the fingers over the view to the surface's gestures, each as one event of the host (refused while
// nothing is open, so that they stay the wheel); a press stops a glide.
void RouteViewGestures(ShownView& view, SurfaceHost& host, FingerGestures& fingers);

// Names the view like the shown file and describes it by its place in the list and its zoom, telling
// screen readers when the description changed.
void DescribeView(ShownView& view, const std::string& name, const std::string& place);

}  // namespace App
