// The frame of the viewer window and bringing it in line: the picture area inside the chrome's frame with
// the info panel and the end card, the refresh that follows every event, and the title.

#include <memory>

#include "app/chrome_items.h"
#include "app/main_window.h"
#include "app/reading_places.h"
#include "app/surfaces/picture_area.h"
#include "app/viewer_window.h"
#include "core/settings/settings.h"
#include "core/text/strings.h"
#include "views/chrome.h"
#include "views/end_card.h"
#include "views/frame.h"
#include "views/info_panel.h"
#include "views/info_rows.h"

namespace App {

using Quarlo::View::Text;
using Quarlo::View::TextId;
using namespace Quarlo::Widget;

std::unique_ptr<Widget> MainWindow::BuildFrame() {
  ChromeTexts texts;
  texts.previous = {ChordToolTip(keyMap_, CommandId::Previous), Label(CommandId::Previous)};
  texts.next = {ChordToolTip(keyMap_, CommandId::Next), Label(CommandId::Next)};
  texts.sliderName = Text(TextId::GoToNumber);
  std::unique_ptr<EndCard> card = BuildEndCard();
  endCard_ = card.get();
  std::unique_ptr<Widget> frame =
      chrome_->BuildFrame(area_->Build(), BuildInfoPanel(), std::move(card), texts);
  area_->ApplySettings();
  return frame;
}

void MainWindow::Changed(Change change) {
  (change == Change::State ? refresh_.state : refresh_.zoom) = true;
  if (refresh_.depth == 0) Flush();
}

void MainWindow::EndEvent() {
  if (--refresh_.depth == 0) Flush();
}

void MainWindow::Flush() {
  if (refresh_.state) {
    Refresh();
  } else if (refresh_.zoom) {
    refresh_.zoom = false;
    chrome_->ShowZoom(ZoomTextOf(area_->Facts()));
  }
}

void MainWindow::Refresh() {
  refresh_.state = false;
  refresh_.zoom = false;
  infoPanel_->SetVisible(InfoPanelVisible(infoShown_, HasList(), area_->ListShown()));
  endCard_->SetVisible(EndCardOnScreen());
  const ChromeModel model = CurrentChromeModel();
  chrome_->Show(model);
  // Screen readers hear the pictures named like the file, described by the place and the zoom the bottom
  // bar shows.
  area_->Describe(model.fileName, model.zoom.empty() ? model.position : model.position + ", " + model.zoom);
  UpdateTitle();
  if (infoShown_) RefreshInfoPanel();
  RememberPlace(settings_, list_, current_);
}

std::string MainWindow::CurrentName() const { return Quarlo::View::ShownNameOf(list_, current_); }

void MainWindow::UpdateTitle() {
  if (!window_) return;
  const std::string name = CurrentName();
  window_->SetTitle(name.empty() ? Text(TextId::ProgramName) : name + " - " + Text(TextId::ProgramName));
}

}  // namespace App
