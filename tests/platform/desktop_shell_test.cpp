// The desktop shell's Trash through GIO, in a data folder of the test's own: a trashed file leaves its
// folder for $XDG_DATA_HOME/Trash with its .trashinfo; a disk without a Trash is reported, not deleted.

#include "platform/shell/desktop_shell.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/special_folders.h"
#include "support/temp_folder.h"

namespace Quarlo::Platform {
namespace {

// GLib reads the user's data folder once per process; this folder is set before main runs.
const std::string& DataHome() {
  static const std::string folder = [] {
    const std::string path =
        std::filesystem::temp_directory_path() / ("desktop-shell-data-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    setenv("XDG_DATA_HOME", path.c_str(), 1);
    return path;
  }();
  return folder;
}
const bool kDataHomeSet = !DataHome().empty();

// Removes the data folder when the program ends.
struct DataHomeCleanup {
  ~DataHomeCleanup() {
    std::error_code ignored;
    std::filesystem::remove_all(DataHome(), ignored);
  }
} cleanup;

std::string UnescapedPathLine(const std::string& info) {
  const size_t at = info.find("\nPath=");
  if (at == std::string::npos) return {};
  return info.substr(at + 6, info.find('\n', at + 6) - at - 6);
}

TEST(DesktopShellTest, TrashMovesTheFileToTheUsersTrashWithItsInfo) {
  ASSERT_TRUE(kDataHomeSet);
  // The file lies below the data folder, on the same disk as the user's Trash.
  const std::string folder = DataHome() + "/pictures";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/a b.jpg";
  std::ofstream(path) << "picture";
  const std::unique_ptr<IDesktopShell> shell = CreateDesktopShell(nullptr);
  const TrashResult result = shell->MoveToTrash(path);
  ASSERT_EQ(result.status, TrashStatus::Trashed) << result.error;
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(Quarlo::Test::FileContent(DataHome() + "/Trash/files/a b.jpg"), "picture");
  const std::string info = Quarlo::Test::FileContent(DataHome() + "/Trash/info/a b.jpg.trashinfo");
  EXPECT_EQ(info.rfind("[Trash Info]\n", 0), 0u) << info;
  EXPECT_EQ(UnescapedPathLine(info), folder + "/a%20b.jpg") << info;
  EXPECT_NE(info.find("\nDeletionDate="), std::string::npos) << info;
}

TEST(DesktopShellTest, AMissingFileIsAFailureNotATrash) {
  const std::unique_ptr<IDesktopShell> shell = CreateDesktopShell(nullptr);
  EXPECT_EQ(shell->MoveToTrash(DataHome() + "/gone.jpg").status, TrashStatus::Failed);
}

TEST(DesktopShellTest, ADiskWithoutTrashIsReportedAndTheFileStays) {
  Quarlo::Test::OtherFileSystemFolder tmpfs;
  if (tmpfs.Path().empty()) GTEST_SKIP() << "no tmpfs available";
  const std::string path = tmpfs.Path() + "/a.jpg";
  std::ofstream(path) << "picture";
  const std::unique_ptr<IDesktopShell> shell = CreateDesktopShell(nullptr);
  const TrashResult result = shell->MoveToTrash(path);
  // GLib refuses the Trash on system-internal mounts such as tmpfs; where it made one, the file is there.
  if (result.status == TrashStatus::Trashed) GTEST_SKIP() << "this GLib keeps a Trash on tmpfs";
  EXPECT_EQ(result.status, TrashStatus::NoTrash);
  EXPECT_EQ(Quarlo::Test::FileContent(path), "picture");
}

TEST(DesktopShellTest, TheAppDataFolderIsBelowTheUsersDataFolder) {
  EXPECT_EQ(AppDataFolder(), DataHome() + "/quarloview");
  EXPECT_TRUE(std::filesystem::is_directory(DataHome() + "/quarloview"));
}

}  // namespace
}  // namespace Quarlo::Platform
