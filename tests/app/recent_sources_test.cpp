// An opened source is remembered in the settings' recent list and the desktop's recent files, except that
// test mode leaves the desktop's list alone.

#include "app/recent_sources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/settings.h"
#include "support/headless_recent_files.h"

namespace App {
namespace {

using Quarlo::View::EnvSwitches;
using Quarlo::Widget::Testing::AddedRecentFiles;

TEST(RememberOpened, GoesToTheRecentListAndTheDesktopsRecentFiles) {
  Quarlo::Widget::Testing::ResetRecentFiles();
  Quarlo::View::Settings settings;
  settings.recent = {"/b", "/a"};
  RememberOpened(settings, "/a", EnvSwitches{});
  RememberOpened(settings, "/A", EnvSwitches{});
  EXPECT_EQ(settings.recent, (std::vector<std::string>{"/A", "/a", "/b"}));
  EXPECT_EQ(AddedRecentFiles(), (std::vector<std::string>{"/a", "/A"}));
}

TEST(RememberOpened, TestModeLeavesTheDesktopsRecentFilesAlone) {
  Quarlo::Widget::Testing::ResetRecentFiles();
  Quarlo::View::Settings settings;
  EnvSwitches testMode;
  testMode.settingsKey = "Software\\QuarloTest";
  RememberOpened(settings, "/home/me/book.cbz", testMode);
  EXPECT_EQ(settings.recent, std::vector<std::string>{"/home/me/book.cbz"});
  EXPECT_TRUE(AddedRecentFiles().empty());
}

}  // namespace
}  // namespace App
