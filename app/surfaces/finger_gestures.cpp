#include "app/surfaces/finger_gestures.h"

#include <algorithm>
#include <cmath>

#include "widget/animator.h"
#include "widget/events.h"
#include "widget/host.h"
#include "widget/widget.h"

namespace App {

using Quarlo::Widget::GestureEvent;
using Quarlo::Widget::GestureKind;

namespace {

// Steps closer in time than this are taken as this far apart, so that two events of one frame do not
// make an endless speed.
constexpr double kMinStepSeconds = 0.004;
// Each step's speed counts this much against the speed so far: quick to follow, calm against jitter.
constexpr double kSpeedWeight = 0.6;

constexpr uint8_t kCtrl = 2;

}  // namespace

bool FingerGestures::Handle(const GestureEvent& event) {
  switch (event.kind) {
    case GestureKind::Scroll:
      // Ctrl with the fingers zooms by notches, as Ctrl with the wheel does.
      if ((event.modifiers & kCtrl) != 0) return false;
      Scroll(event);
      break;
    case GestureKind::ScrollEnd:
      Lifted(event.time);
      break;
    case GestureKind::PinchBegin:
      StopGlide();
      pinchBase_ = target_.PinchBase();
      pinchCentre_ = event.position;
      break;
    case GestureKind::PinchUpdate:
      // The content under the fingers' centre stays under it, also when the centre moves.
      target_.PanBy(pinchCentre_.x - event.position.x, pinchCentre_.y - event.position.y);
      pinchCentre_ = event.position;
      target_.PinchTo(pinchBase_ * event.scale, event.position);
      break;
    case GestureKind::PinchEnd:
      target_.PinchEnded();
      break;
  }
  return true;
}

void FingerGestures::Scroll(const GestureEvent& event) {
  if (lastTime_ < 0) StopGlide();
  TrackSpeed(event);
  if (swiped_) return;
  if (target_.PanBy(event.deltaX, event.deltaY)) {
    panned_ = true;
    return;
  }
  if (panned_) return;
  unmovedX_ += event.deltaX;
  unmovedY_ += event.deltaY;
  const bool sideways = std::fabs(unmovedX_) > std::fabs(unmovedY_);
  const double along = sideways ? unmovedX_ : unmovedY_;
  if (std::fabs(along) < kSwipeTurnDistance) return;
  swiped_ = true;
  target_.Swiped(sideways ? SwipeAxis::Horizontal : SwipeAxis::Vertical, along > 0 ? +1 : -1);
}

void FingerGestures::TrackSpeed(const GestureEvent& event) {
  if (lastTime_ < 0) {
    speedX_ = speedY_ = 0;
  } else {
    const double dt = std::max(event.time - lastTime_, kMinStepSeconds);
    const double keep = dt > kGlideRestSeconds ? 0 : 1 - kSpeedWeight;
    const double take = 1 - keep;
    speedX_ = keep * speedX_ + take * event.deltaX / dt;
    speedY_ = keep * speedY_ + take * event.deltaY / dt;
  }
  lastTime_ = event.time;
}

void FingerGestures::Lifted(double time) {
  const bool glides = panned_ && !swiped_ && lastTime_ >= 0 && time - lastTime_ <= kGlideRestSeconds;
  panned_ = swiped_ = false;
  unmovedX_ = unmovedY_ = 0;
  lastTime_ = -1;
  if (glides) Glide(speedX_, speedY_);
}

// Even deceleration from the lift's speed: the distance is v²/2a over v/a seconds, and an ease-out
// quadratic over that time starts at exactly the lift's speed and slows evenly to rest.
void FingerGestures::Glide(double vx, double vy) {
  StopGlide();
  Quarlo::Widget::Host* host = view_.GetHost();
  const double speed = std::hypot(vx, vy);
  if (!host || !std::isfinite(speed) || speed < kMinGlideSpeed) return;
  const double capped = std::min(speed, kMaxGlideSpeed);
  const double ux = vx / speed, uy = vy / speed;
  const double seconds = capped / kGlideDeceleration;
  const double distance = capped * capped / (2 * kGlideDeceleration);
  glided_ = 0;
  std::weak_ptr<const char> alive = alive_;
  glide_ = host->GetAnimator().Start(
      0, 1, seconds, Quarlo::Widget::Easing::EaseOutQuad,
      [this, alive, ux, uy, distance](float progress) {
        if (alive.expired() || glide_ == 0) return;
        const double along = progress * distance;
        const double step = along - glided_;
        glided_ = along;
        // The content ran into its edge: the glide ends there.
        if (!target_.PanBy(ux * step, uy * step)) StopGlide();
      },
      [this, alive] {
        if (!alive.expired()) glide_ = 0;
      });
}

void FingerGestures::StopGlide() {
  if (glide_ == 0) return;
  if (Quarlo::Widget::Host* host = view_.GetHost()) host->GetAnimator().Cancel(glide_);
  glide_ = 0;
}

}  // namespace App
