// The slide show: a repeating timer of the frame that pages forward, in list order or in an order shuffled
// anew at every start, looping or ending at the end of the list, optionally in full screen. Its notices show
// whatever the Notices setting says: starting and stopping must never pass unseen.

#include "app/main_window.h"
#include "app/surfaces/picture_area.h"
#include "core/settings/settings.h"
#include "core/text/strings.h"
#include "core/trace.h"
#include "views/chrome.h"
#include "views/frame.h"

namespace App {

using Quarlo::View::Text;
using Quarlo::View::TextId;

void MainWindow::StartSlideshow() {
  if (!HasList() || slides_.Running()) return;
  slides_.Start(list_.items.size(), settings_.slideRandom);
  KeepScreenOn();
  if (settings_.slideFullscreen && !fullScreen_) {
    slides_.enteredFullScreen = true;
    SetFullScreen(true);
  }
  ArmSlideTimer();
  Notice(Text(TextId::SlideshowStarted));
  Quarlo::View::Trace("slideshow on");
  Changed(Change::State);
}

void MainWindow::ArmSlideTimer() {
  slides_.Arm(chrome_->FrameWidget(), settings_.slideSeconds, [this] {
    const HostEvent event(*this);
    SlideshowTick();
  });
}

void MainWindow::StopSlideshow() {
  if (!slides_.Running()) return;
  slides_.Stop();
  slides_.Disarm(chrome_->FrameWidget());
  KeepScreenOn();
  if (slides_.enteredFullScreen) {
    slides_.enteredFullScreen = false;
    SetFullScreen(false);
  }
  Notice(Text(TextId::SlideshowStopped));
  Quarlo::View::Trace("slideshow off");
  Changed(Change::State);
}

void MainWindow::SlideshowTick() {
  if (!HasList()) {
    StopSlideshow();
    return;
  }
  // A slide still decoding has not been seen yet: it stays for the next tick rather than being skipped.
  if (area_->Waiting()) return;
  const SlideStep step = slides_.Next(settings_.slideLoop);
  switch (step.kind) {
    case SlideStepKind::Forward:
      // At the end of the list this reaches EndReached, which loops or ends the show.
      Navigate(+1, false);
      break;
    case SlideStepKind::Jump:
      // GoTo clamps, so an order made for a longer list stays safe after pictures were removed.
      GoTo(step.index, false);
      break;
    case SlideStepKind::End:
      StopSlideshow();
      break;
  }
}

}  // namespace App
