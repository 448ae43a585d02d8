// The settings dialog's refresh of the desktop-entry cache runs on a worker, never on the thread that asks
// for it, and reports its end on the user-interface thread through the post queue.

#include "fileops/desktop_refresh.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "fileops/registry_roots.h"
#include "widget/application.h"

namespace Quarlo::View {
namespace {

using Quarlo::Widget::Application;

class DesktopRefreshTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Quarlo::Widget::AppOptions options;
    options.prewarm = false;
    ASSERT_TRUE(Application::Instance().Initialize(options));
  }
};

RegistryRoots RefreshedRoots() {
  RegistryRoots roots;
  roots.applicationsFolder = "/home/me/.local/share/applications";
  roots.refreshDesktop = true;
  return roots;
}

TEST_F(DesktopRefreshTest, RunsOnAWorkerAndReportsBackOnTheInterfaceThread) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<std::thread::id> refreshedOn;
  std::vector<std::string> folders;
  DesktopRefresh refresh([&](const std::string& folder) {
    folders.push_back(folder);
    refreshedOn.set_value(std::this_thread::get_id());
    released.wait();
  });
  bool done = false;
  std::thread::id doneOn;
  // The tool is held until this thread releases it: a refresh on this thread would never return.
  refresh.Start(RefreshedRoots(), [&] {
    done = true;
    doneOn = std::this_thread::get_id();
  });
  EXPECT_NE(refreshedOn.get_future().get(), std::this_thread::get_id());
  EXPECT_FALSE(done);
  release.set_value();
  ASSERT_TRUE(Application::Instance().RunUntil([&] { return done; }));
  EXPECT_EQ(doneOn, std::this_thread::get_id());
  EXPECT_EQ(folders, std::vector<std::string>{"/home/me/.local/share/applications"});
}

TEST_F(DesktopRefreshTest, RootsThatAreNeverRefreshedStartNothing) {
  int refreshes = 0;
  {
    DesktopRefresh refresh([&](const std::string&) { ++refreshes; });
    RegistryRoots testMode = RefreshedRoots();
    testMode.refreshDesktop = false;
    RegistryRoots noFolder = RefreshedRoots();
    noFolder.applicationsFolder.clear();
    for (const RegistryRoots& roots : {testMode, noFolder}) refresh.Start(roots, [] {});
  }
  EXPECT_EQ(refreshes, 0);
}

}  // namespace
}  // namespace Quarlo::View
