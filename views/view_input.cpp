/*
 * A down records the press, captures the pointer and, for a touch left press, arms a long-press
 * timer. An up ends the press, releases capture and turns a release without a drag into a click or
 * a context-menu request. A lost capture or a fired long press ends the press with no click. Moves
 * and the choice to start a drag stay with the derived views.
 */
#include "views/view_input.h"

#include <cmath>

namespace App {

using Quarlo::Widget::Point;
using Quarlo::Widget::PointerButton;
using Quarlo::Widget::PointerEvent;

void PointerPress::Down(const PointerEvent& event) {
  pressed_ = true;
  dragging_ = false;
  clickCount_ = event.clicks;
  button_ = event.button;
  // Last starts at the press point, so the first move's delta is measured from where the press
  // went down.
  pressPoint_ = lastPoint_ = event.position;
}

std::optional<PointerPress::Release> PointerPress::End() {
  if (!pressed_) return std::nullopt;
  const Release release{dragging_, clickCount_, button_};
  // Both flags clear before returning, so a second up without a new down yields nothing.
  pressed_ = dragging_ = false;
  return release;
}

void PointerPress::Deliver(const Release& release, Point at, const ViewCallbacks& callbacks) {
  if (release.dragged) return;
  if (release.button == PointerButton::Right) {
    if (callbacks.onContextMenu) callbacks.onContextMenu(at);
  } else if (callbacks.onClick) {
    callbacks.onClick(at, release.clickCount, release.button);
  }
}

bool PointerPress::BeyondThreshold(Point at) const {
  // The distance is Euclidean: a move of (3, 3) is about 4.24 and becomes a drag, while (2, 3) is
  // about 3.6 and stays a click.
  return std::hypot(at.x - pressPoint_.x, at.y - pressPoint_.y) > kDragThreshold;
}

bool PointerView::OnPointerDown(const PointerEvent& event) {
  if (callbacks_.onPress) callbacks_.onPress();
  press_.Down(event);
  CapturePointer();
  if (event.device == Quarlo::Widget::PointerDevice::Touch && event.button == PointerButton::Left)
    ArmLongPress(event.position);
  return true;
}

bool PointerView::OnPointerUp(const PointerEvent& event) {
  CancelLongPress();
  const std::optional<PointerPress::Release> release = press_.End();
  // After a lost capture or a long press the press is already ended, so this up is not handled and
  // delivers no click.
  if (!release) return false;
  ReleasePointerCapture();
  PointerPress::Deliver(*release, event.position, callbacks_);
  return true;
}

void PointerView::OnCaptureLost() {
  CancelLongPress();
  press_.Lost();
}

void PointerView::ArmLongPress(Point at) {
  CancelLongPress();
  longPressTimer_ = StartTimer(
      kLongPressSeconds,
      [this, at] {
        // The timer has fired, so its id is dropped and a later cancel does not target it.
        longPressTimer_ = 0;
        // A finger that began to drag pans; one held still asks for the menu, and its lift clicks nothing.
        if (!press_.LeftPressed() || press_.Dragging()) return;
        // Ending the press here makes the finger's lift find no press in OnPointerUp, so no click
        // follows the menu.
        press_.Lost();
        ReleasePointerCapture();
        if (callbacks_.onContextMenu) callbacks_.onContextMenu(at);
      },
      false);
}

void PointerView::CancelLongPress() {
  CancelTimer(longPressTimer_);
  longPressTimer_ = 0;
}

}  // namespace App
