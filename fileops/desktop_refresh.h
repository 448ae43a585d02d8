#pragma once
// Refreshing the desktop-entry cache for the settings dialog, off the user-interface thread:
// update-desktop-database may take seconds on a large folder (it is given up to kDesktopToolWaitMs),
// and the dialog must not freeze meanwhile. One worker at a time; its end crosses back to the
// user-interface thread through Application::Post.

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace Quarlo::View {

struct RegistryRoots;

class DesktopRefresh {
 public:
  using RefreshFolder = std::function<void(const std::string& folder)>;
  // refresh runs on the worker; the program's is Platform::RefreshDesktopDatabase.
  explicit DesktopRefresh(RefreshFolder refresh);
  // Waits for a refresh under way (the tool's own wait bounds it).
  ~DesktopRefresh();
  DesktopRefresh(const DesktopRefresh&) = delete;
  DesktopRefresh& operator=(const DesktopRefresh&) = delete;

  // The settings dialog's OK, once after it changed registrations: refreshes the roots' folder on a
  // worker, then runs done on the user-interface thread. Nothing for roots that are never refreshed (test
  // mode). A refresh asked for while one runs starts when that one has ended.
  void Start(const RegistryRoots& roots, std::function<void()> done);

 private:
  RefreshFolder refresh_;
  std::thread worker_;
};

// The program's one refresher, living until the process ends. Callers: the settings dialog's seam.
DesktopRefresh& ProgramDesktopRefresh();

}  // namespace Quarlo::View
