#include "fileops/desktop_refresh.h"

#include "fileops/registry_roots.h"
#include "platform/shell/desktop_registration.h"
#include "widget/application.h"

namespace Quarlo::View {

DesktopRefresh::DesktopRefresh(RefreshFolder refresh) : refresh_(std::move(refresh)) {}

DesktopRefresh::~DesktopRefresh() {
  if (worker_.joinable()) worker_.join();
}

void DesktopRefresh::Start(const RegistryRoots& roots, std::function<void()> done) {
  if (!roots.refreshDesktop || roots.applicationsFolder.empty()) return;
  // The previous worker has almost always ended long ago; joining it keeps one at a time.
  if (worker_.joinable()) worker_.join();
  worker_ = std::thread([refresh = refresh_, folder = roots.applicationsFolder, done = std::move(done)] {
    refresh(folder);
    if (done) Quarlo::Widget::Application::Instance().Post(done);
  });
}

DesktopRefresh& ProgramDesktopRefresh() {
  static DesktopRefresh refresh(Platform::RefreshDesktopDatabase);
  return refresh;
}

}  // namespace Quarlo::View
