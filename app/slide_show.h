#pragma once
// The slide show's own state: whether it runs, the order it visits the pictures in (list order, or one
// shuffled anew at every start), where in that order it is, its repeating timer on a widget of the window,
// and whether it entered full screen itself. The controller decides what a step shows.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Quarlo::Widget {
class Widget;
}

namespace App {

// What the next tick of the show does.
enum class SlideStepKind {
  Forward,  // page forward as Next does (the end of the list loops or ends the show there)
  Jump,     // go to the index
  End,      // the shuffled order is through and the show does not loop
};

struct SlideStep {
  SlideStepKind kind = SlideStepKind::Forward;
  size_t index = 0;
};

class SlideShow {
 public:
  // Starts over count pictures, in list order or shuffled.
  void Start(size_t count, bool shuffled);
  void Stop();
  bool Running() const { return running_; }

  // Advances the order by one tick.
  SlideStep Next(bool loop);

  // (Re)starts the repeating timer on the widget (a shown slide stays at least one second) and cancels
  // the one before; Disarm cancels it. A timer dies with its widget: after the frame was rebuilt, Forget
  // the old id and Arm again.
  void Arm(Quarlo::Widget::Widget& timerHost, int seconds, std::function<void()> tick);
  void Disarm(Quarlo::Widget::Widget& timerHost);
  void Forget() { timer_ = 0; }

  bool enteredFullScreen = false;

 private:
  bool running_ = false;
  std::vector<size_t> order_;  // the shuffled visiting order; empty in list order
  size_t position_ = 0;        // where in order_ the picture shown last is
  uint64_t timer_ = 0;
};

}  // namespace App
