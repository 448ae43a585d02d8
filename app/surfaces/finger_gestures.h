#pragma once
// What fingers mean over the pictures, for the pages and the strip alike. A pinch zooms continuously about
// its centre. Scrolling moves the content, and when the fingers lift the content glides on, slowing evenly
// until it stops, on the toolkit's animator; a new gesture, a press or a command stops it. A gesture that
// cannot move the content (a fitted picture, the strip's end) is a swipe: once it has gone farther than a
// clear threshold it turns exactly once, however far and fast it goes on, so a flick never skips pages. A
// gesture that has panned never turns: the edge it ran into shows, and the next gesture turns.

#include <cstdint>
#include <memory>

#include "widget/geometry.h"

namespace Quarlo::Widget {
class Widget;
struct GestureEvent;
}  // namespace Quarlo::Widget

namespace App {

// A swipe turns once it has moved this far (DIPs) without moving the content.
inline constexpr double kSwipeTurnDistance = 120;
// The glide slows by this much (DIPs per second, each second) until it stops.
inline constexpr double kGlideDeceleration = 2500;
// Lifts slower than this (DIPs per second) do not glide; faster ones glide as if this fast at most.
inline constexpr double kMinGlideSpeed = 60;
inline constexpr double kMaxGlideSpeed = 8000;
// Fingers that rested this long (seconds) before lifting do not glide.
inline constexpr double kGlideRestSeconds = 0.1;

enum class SwipeAxis { Horizontal, Vertical };

// The surface's side of the gestures: the surface implements it over its view.
class FingerTarget {
 public:
  virtual ~FingerTarget() = default;
  // Called for each scroll step and each glide frame: moves the content by DIPs, true when it moved.
  virtual bool PanBy(double dx, double dy) = 0;
  // Called when a pinch begins: the zoom the pinch multiplies.
  virtual double PinchBase() const = 0;
  // Called for each pinch step: the zoom about a point of the view (clamped by the target).
  virtual void PinchTo(double zoom, Quarlo::Widget::Point anchor) = 0;
  // Called when a pinch ends: what it changed is drawn at full quality.
  virtual void PinchEnded() = 0;
  // Called once per swipe that went past the threshold without moving the content: direction +1 towards
  // the content's right or bottom, -1 the other way.
  virtual void Swiped(SwipeAxis axis, int direction) = 0;
};

class FingerGestures {
 public:
  // view: the widget whose host's animator runs the glide.
  FingerGestures(Quarlo::Widget::Widget& view, FingerTarget& target) : view_(view), target_(target) {}
  FingerGestures(const FingerGestures&) = delete;
  FingerGestures& operator=(const FingerGestures&) = delete;

  // Called with each gesture over the view; false for one the view leaves to the wheel (Ctrl held).
  bool Handle(const Quarlo::Widget::GestureEvent& event);
  // Called on a press, a key's command, paging and leaving: the content stops where it is.
  void StopGlide();
  bool Gliding() const { return glide_ != 0; }

 private:
  void Scroll(const Quarlo::Widget::GestureEvent& event);
  void TrackSpeed(const Quarlo::Widget::GestureEvent& event);
  void Lifted(double time);
  void Glide(double vx, double vy);

  Quarlo::Widget::Widget& view_;
  FingerTarget& target_;
  // The gesture under way.
  bool panned_ = false;
  bool swiped_ = false;
  double unmovedX_ = 0;
  double unmovedY_ = 0;
  double lastTime_ = -1;
  double speedX_ = 0;
  double speedY_ = 0;
  // The pinch under way.
  double pinchBase_ = 1;
  Quarlo::Widget::Point pinchCentre_;
  int64_t glide_ = 0;
  double glided_ = 0;  // DIPs the glide has moved so far
  // A glide frame after this object is gone does nothing (the animator may outlive it).
  std::shared_ptr<const char> alive_ = std::make_shared<const char>();
};

}  // namespace App
