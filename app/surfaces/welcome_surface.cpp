#include "app/surfaces/welcome_surface.h"

#include "app/chrome_items.h"
#include "app/surfaces/surface_host.h"
#include "app/viewer_state.h"
#include "core/settings/settings.h"
#include "views/welcome_panel.h"

namespace App {

std::unique_ptr<Quarlo::Widget::Widget> WelcomeSurface::Build() {
  WelcomePanel::Actions actions;
  actions.openFile = [this] { host_.ChooseFile(); };
  actions.openFolder = [this] { host_.ChooseFolder(); };
  actions.openRecent = [this](const std::string& path) { host_.OpenRecent(path); };
  actions.clearRecent = [this] {
    Quarlo::View::Settings& settings = host_.SettingsRecord();
    settings.recent.clear();
    // Where each source was left goes with the list of sources: a cleared history keeps no trace of them.
    settings.places.clear();
    // A failed save keeps the list cleared for this run; the user is not told.
    static_cast<void>(settings.Save());
    panel_->FillRecent(settings.recent);
  };
  auto panel = std::make_unique<WelcomePanel>(std::move(actions), ChordToolTip(keys_, CommandId::Open),
                                              ChordToolTip(keys_, CommandId::OpenFolder));
  panel_ = panel.get();
  panel_->FillRecent(host_.SettingsRecord().recent);
  return panel;
}

void WelcomeSurface::Enter() { panel_->FillRecent(host_.SettingsRecord().recent); }

void WelcomeSurface::FillState(ViewerState& state) const { state.recentButtons = panel_->RecentCount(); }

}  // namespace App
