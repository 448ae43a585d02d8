// The pointer over the view on screen: what its changes, wheel turns, clicks and context-menu requests
// mean for the window. Both layouts' views report through the same callbacks.

#include "app/main_window.h"
#include "views/chrome.h"
#include "views/picture_view.h"
#include "views/webtoon_view.h"

namespace App {

void MainWindow::InstallViewCallbacks() {
  pictureView_->SetOnChanged([this] { chrome_->Show(CurrentChromeModel()); });
  webtoonView_->SetOnChanged([this] {
    OnStripChanged();
    chrome_->Show(CurrentChromeModel());
  });
}

}  // namespace App
