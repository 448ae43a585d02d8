/*
 * Keeps the slide show's running flag, its visiting order and its timer id. Start resets them and
 * shuffles when asked. Next then steps through the order each tick, and Arm and Disarm manage the
 * widget's repeating timer.
 */
#include "app/slide_show.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <utility>

#include "widget/widget.h"

namespace App {

namespace {

// A slide never stays for less than this many seconds, whatever the settings hold.
constexpr int kMinSlideSeconds = 1;

}  // namespace

void SlideShow::Start(size_t count, bool shuffled) {
  running_ = true;
  order_.clear();
  position_ = 0;
  // In list order order_ stays empty, so Next always answers Forward.
  if (!shuffled) return;
  order_.resize(count);
  std::iota(order_.begin(), order_.end(), size_t{0});
  std::mt19937 generator(std::random_device{}());
  std::shuffle(order_.begin(), order_.end(), generator);
}

void SlideShow::Stop() { running_ = false; }

SlideStep SlideShow::Next(bool loop) {
  if (order_.empty()) return {SlideStepKind::Forward, 0};
  // E.g. order [2,0,1]: ticks give Jump 0, Jump 1, then End, or with loop Jump 2.
  ++position_;
  if (position_ >= order_.size()) {
    if (!loop) return {SlideStepKind::End, 0};
    position_ = 0;
  }
  return {SlideStepKind::Jump, order_[position_]};
}

void SlideShow::Arm(Quarlo::Widget::Widget& timerHost, int seconds, std::function<void()> tick) {
  Disarm(timerHost);
  // A length under one second, zero say, becomes one second.
  timer_ =
      timerHost.StartTimer(static_cast<double>(std::max(seconds, kMinSlideSeconds)), std::move(tick), true);
}

void SlideShow::Disarm(Quarlo::Widget::Widget& timerHost) {
  // An id of 0 means no timer is armed.
  if (timer_ != 0) timerHost.CancelTimer(timer_);
  timer_ = 0;
}

}  // namespace App
