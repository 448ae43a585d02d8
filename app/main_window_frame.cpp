// The frame of the viewer window and what it shows: the picture area (the picture view, the webtoon strip,
// the image list, the message panel and the welcome panel, one over another) inside the chrome's frame
// with the info panel and the end card; which of them is visible, the title, the appearance settings the
// views follow, and Sync, which brings all of it in line after a change.

#include <memory>

#include "app/chrome_items.h"
#include "app/main_window.h"
#include "app/viewer_window.h"
#include "core/settings/settings.h"
#include "core/text/strings.h"
#include "views/chrome.h"
#include "views/end_card.h"
#include "views/frame.h"
#include "views/info_panel.h"
#include "views/message_panel.h"
#include "views/picture_view.h"
#include "views/view_appearance.h"
#include "views/webtoon_view.h"
#include "views/welcome_panel.h"
#include "widget/grid.h"
#include "widget/list/tile_view.h"

namespace App {

using Quarlo::View::TextId;
using namespace Quarlo::Widget;
using Quarlo::View::Text;

namespace {}  // namespace

std::unique_ptr<Widget> MainWindow::BuildFrame() {
  ChromeTexts texts;
  texts.previous = {ChordToolTip(keyMap_, CommandId::Previous), Label(CommandId::Previous)};
  texts.next = {ChordToolTip(keyMap_, CommandId::Next), Label(CommandId::Next)};
  texts.sliderName = Text(TextId::GoToNumber);
  std::unique_ptr<EndCard> card = BuildEndCard();
  endCard_ = card.get();
  return chrome_->BuildFrame(BuildContent(), BuildInfoPanel(), std::move(card), texts);
}

std::unique_ptr<Widget> MainWindow::BuildContent() {
  auto content = std::make_unique<Grid>();
  content->AddRow(TrackDefinition::Star());
  content->AddColumn(TrackDefinition::Star());
  pictureView_ = content->AddChild(std::make_unique<PictureView>());
  pictureView_->role = Role::Image;
  pictureView_->SetLoadingPermission([this] { return !Webtoon(); });
  pictureView_->SetFitMode(settings_.fitMode);
  webtoonView_ = content->AddChild(std::make_unique<WebtoonView>());
  webtoonView_->role = Role::Image;
  webtoonView_->SetSources(
      [this] { return list_.items.size(); },
      [this](size_t index) { return cache_ ? cache_->Get(index) : nullptr; },
      [this](size_t index) {
        const Quarlo::View::PicturePtr picture = cache_ ? cache_->Get(index) : nullptr;
        return picture && picture->width > 0 ? static_cast<double>(picture->height) / picture->width : 0.0;
      });
  InstallViewCallbacks();
  content->AddChild(BuildListView());
  WelcomePanel::Actions actions;
  actions.openFile = [this] { ChooseFile(); };
  actions.openFolder = [this] { ChooseFolder(); };
  actions.openRecent = [this](const std::string& path) { Open(path); };
  actions.clearRecent = [this] {
    settings_.recent.clear();
    // A failed save keeps the list cleared for this run; the user is not told.
    static_cast<void>(settings_.Save());
    welcomePanel_->FillRecent(settings_.recent);
  };
  welcomePanel_ = content->AddChild(
      std::make_unique<WelcomePanel>(std::move(actions), ChordToolTip(keyMap_, CommandId::Open),
                                     ChordToolTip(keyMap_, CommandId::OpenFolder)));
  welcomePanel_->FillRecent(settings_.recent);
  messagePanel_ = content->AddChild(std::make_unique<MessagePanel>());
  return content;
}

ShownView& MainWindow::View() const {
  if (Webtoon()) return *webtoonView_;
  return *pictureView_;
}

void MainWindow::Sync() {
  ShowSurfaces();
  const ChromeModel model = CurrentChromeModel();
  chrome_->Show(model);
  DescribeView(model);
  UpdateTitle();
  if (infoShown_) RefreshInfoPanel();
}

// Screen readers hear the view on screen as a picture named like the file, described by its place in the
// list and its zoom, as the bottom bar shows them.
void MainWindow::DescribeView(const ChromeModel& model) {
  ShownView& view = View();
  if (view.AccessibleName() != model.fileName) view.SetAccessibleName(model.fileName);
  const std::string place = model.zoom.empty() ? model.position : model.position + ", " + model.zoom;
  if (view.helpText == place) return;
  view.helpText = place;
  view.RaiseAutomationEvent(AutomationEvent::HelpTextChanged);
}

void MainWindow::ShowSurfaces() {
  const bool open = HasList();
  const bool pictures = open && !listShown_ && !messageShown_;
  welcomePanel_->SetVisible(!open && !messageShown_);
  messagePanel_->SetVisible(messageShown_ && !listShown_);
  messagePanel_->SetTexts(headline_, detail_);
  pictureView_->SetVisible(pictures && !Webtoon());
  webtoonView_->SetVisible(pictures && Webtoon());
  listView_->SetVisible(open && listShown_);
  infoPanel_->SetVisible(InfoPanelVisible(infoShown_, open, listShown_));
  endCard_->SetVisible(endCardShown_ && open && !listShown_);
}

std::string MainWindow::CurrentName() const {
  if (current_ >= list_.items.size()) return {};
  const std::string& name = list_.items[current_].name;
  // An archive entry inside a subfolder is named by its own file name.
  const size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

void MainWindow::UpdateTitle() {
  if (!window_) return;
  const std::string name = HasList() ? CurrentName() : std::string();
  window_->SetTitle(name.empty() ? Text(TextId::ProgramName) : name + " - " + Text(TextId::ProgramName));
}

void MainWindow::ApplyAppearance() {
  const ViewAppearance appearance = AppearanceFromSettings(settings_);
  pictureView_->SetAppearance(appearance);
  pictureView_->SetZoomLocked(settings_.zoomLock);
  webtoonView_->SetAppearance(appearance);
  webtoonView_->SetGap(static_cast<float>(settings_.pageGap));
}

}  // namespace App
