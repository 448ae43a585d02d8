// Moving through the open list: paging by picture or by spread, jumps that clamp to the list, what paging
// past either end does (stop, wrap around, the next folder, or the end card that asks), and stepping into
// the folder or archive beside the current source.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "app/surfaces/picture_area.h"
#include "core/settings/settings.h"
#include "core/text/strings.h"
#include "core/trace.h"
#include "views/end_card.h"
#include "widget/input/button.h"

namespace App {

using Quarlo::View::EndAction;
using Quarlo::View::Text;
using Quarlo::View::TextId;

namespace {

int FolderDirection(bool atEnd) { return atEnd ? +1 : -1; }

}  // namespace

void MainWindow::Navigate(int delta, bool startAtEnd) {
  if (HasList()) area_->Page(delta, startAtEnd);
}

void MainWindow::GoTo(size_t index, bool startAtEnd) {
  if (!HasList()) return;
  const HostEvent event(*this);
  HideEndCard();
  // Every picture shown stays a whole interval, also one the user paged to by hand.
  if (slides_.Running()) ArmSlideTimer();
  area_->GoTo(std::min(index, list_.items.size() - 1), startAtEnd);
}

void MainWindow::EndReached(bool atEnd) {
  const size_t last = list_.items.empty() ? 0 : list_.items.size() - 1;
  // A running slide show decides for itself: it loops or it ends, whatever the end action says.
  if (slides_.Running()) {
    if (settings_.slideLoop) {
      GoTo(atEnd ? 0 : last, false);
    } else {
      StopSlideshow();
    }
    return;
  }
  switch (settings_.endAction) {
    case EndAction::Stop:
      Notice(Text(atEnd ? TextId::LastImage : TextId::FirstImage));
      break;
    case EndAction::WrapAround:
      // Wrapping backwards lands on the last picture's far end, as if paging on through it.
      GoTo(atEnd ? 0 : last, !atEnd);
      break;
    case EndAction::NextFolder:
      OpenSiblingFolder(FolderDirection(atEnd));
      break;
    case EndAction::Ask:
      ShowEndCard(atEnd);
      break;
  }
}

void MainWindow::ShowEndCard(bool atEnd) {
  endCardState_ = {true, atEnd};
  FillEndCard(*endCard_);
  Quarlo::View::Trace(atEnd ? "end card last" : "end card first");
  // The card must be on screen before it can take the focus; the rest follows at the end of the event.
  endCard_->SetVisible(EndCardOnScreen());
  Changed(Change::State);
  // The card asks what next: Enter and Space answer it, not the commands of the pictures behind it.
  if (endCard_->IsVisible()) endCard_->OtherEndButton().Focus(Quarlo::Widget::FocusReason::Programmatic);
}

void MainWindow::FillEndCard(EndCard& card) const {
  const bool atEnd = endCardState_.atEnd;
  card.SetTexts(Text(atEnd ? TextId::EndCardLast : TextId::EndCardFirst),
                Text(atEnd ? TextId::GoToFirst : TextId::GoToLast),
                Text(atEnd ? TextId::OpenNextFolder : TextId::OpenPreviousFolder), Text(TextId::Close));
  card.SetFolderEnabled(Quarlo::View::SiblingFolder(list_, FolderDirection(atEnd)).has_value());
}

bool MainWindow::EndCardOnScreen() const { return endCardState_.shown && HasList() && !area_->ListShown(); }

void MainWindow::HideEndCard() {
  if (!endCardState_.shown) return;
  endCardState_.shown = false;
  Changed(Change::State);
}

std::unique_ptr<EndCard> MainWindow::BuildEndCard() {
  auto card = std::make_unique<EndCard>();
  card->SetVisible(false);
  // A frame rebuilt for another language or theme shows the card the old one showed.
  if (endCardState_.shown) FillEndCard(*card);
  card->onOtherEnd = [this] {
    const HostEvent event(*this);
    HideEndCard();
    // The last picture opens at its start here, unlike wrapping around, which lands on its far end.
    if (HasList()) GoTo(endCardState_.atEnd ? 0 : list_.items.size() - 1, false);
  };
  card->onFolder = [this] {
    const HostEvent event(*this);
    HideEndCard();
    OpenSiblingFolder(FolderDirection(endCardState_.atEnd));
  };
  card->onClose = [this] {
    const HostEvent event(*this);
    HideEndCard();
  };
  return card;
}

void MainWindow::OpenSiblingFolder(int delta) {
  if (!HasList()) return;
  const std::optional<std::string> sibling = Quarlo::View::SiblingFolder(list_, delta);
  if (!sibling) {
    Notice(Text(delta > 0 ? TextId::NoNextFolder : TextId::NoPreviousFolder));
    return;
  }
  // A sibling that cannot be opened or holds no pictures is reported by Open; the current list stays and
  // no further sibling is tried.
  Open(*sibling);
}

void MainWindow::JumpBy(long delta) {
  if (!HasList()) return;
  const long last = static_cast<long>(list_.items.size()) - 1;
  GoTo(static_cast<size_t>(std::clamp(static_cast<long>(current_) + delta, 0L, last)), false);
}

}  // namespace App
