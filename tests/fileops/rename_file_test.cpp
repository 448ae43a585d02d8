// Renaming a file in its folder and the name rules shared with the album folders.

#include "fileops/rename_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fileops/file_writing.h"
#include "support/special_folders.h"
#include "support/temp_folder.h"

namespace Quarlo::View {
namespace {

// Forbidden characters and tabs are dropped wherever they stand, blanks are trimmed from the
// front, and blanks and dots are trimmed from the end. So "photo.jpg. . " loses its last four
// characters and "..." becomes empty, while non-ASCII bytes are kept as they are.
TEST(RenameFileTest, CleanFileNameDropsWhatNoDiskTakesAndTrimsTheEnds) {
  const struct {
    std::string_view name, clean;
  } cases[] = {
      {"photo.jpg", "photo.jpg"},
      {"a?b.jpg", "ab.jpg"},
      {"a\\b/c:d*e\"f<g>h|i", "abcdefghi"},
      {"photo.jpg. . ", "photo.jpg"},
      {"  photo.jpg", "photo.jpg"},
      {"tab\there", "tabhere"},
      {"...", ""},
      {"사진 1.png", "사진 1.png"},
      {"\xff\xfe.png", "\xff\xfe.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanFileName(c.name), c.clean) << c.name;
}

// Unlike CleanFileName, this only trims the ends: tabs count as blanks and trailing dots go with
// them, while a dot inside, as in "a. b", stays.
TEST(RenameFileTest, TheDialogTrimsBlanksAndTrailingDotsBeforeApplying) {
  const struct {
    std::string_view typed, trimmed;
  } cases[] = {
      {"photo.jpg", "photo.jpg"}, {" \tphoto.jpg. \t.", "photo.jpg"}, {"   ", ""}, {" .. ", ""},
      {"a. b", "a. b"},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimTypedName(c.typed), c.trimmed) << c.typed;
}

// A name the cleaner would change is refused rather than repaired, so the caller gets InvalidName
// and the file keeps its name.
TEST(RenameFileTest, NamesThatWouldNeedRepairAreRefused) {
  Quarlo::Test::TempFolder folder;
  const std::string photo = folder.AddFile("photo.jpg", "picture");
  for (const std::string_view name : {"a?b.jpg", "a/b.jpg", "", "photo.jpg.", " photo.jpg", "a\tb.jpg"}) {
    const RenameResult result = RenameFile(photo, name);
    EXPECT_EQ(result.status, RenameStatus::InvalidName) << name;
  }
  // A 304-byte name is also refused as InvalidName, rather than being passed to the system call to
  // fail there.
  EXPECT_EQ(RenameFile(photo, std::string(300, 'a') + ".jpg").status, RenameStatus::InvalidName);
  EXPECT_EQ(Quarlo::Test::FileContent(photo), "picture");
  // "ab.jpg" is what "a?b.jpg" would clean to, so its absence shows that no repaired rename took
  // place.
  EXPECT_FALSE(std::filesystem::exists(folder.At("ab.jpg")));
}

TEST(RenameFileTest, TheSameNameSucceedsWithoutTouchingTheFile) {
  Quarlo::Test::TempFolder folder;
  const std::string photo = folder.AddFile("photo.jpg", "picture");
  // The write time is taken first so that the check below can show the file's content was not
  // rewritten.
  const auto before = std::filesystem::last_write_time(photo);
  const RenameResult result = RenameFile(photo, "photo.jpg");
  EXPECT_EQ(result.status, RenameStatus::Renamed);
  EXPECT_EQ(result.newPath, photo);
  EXPECT_EQ(std::filesystem::last_write_time(photo), before);
}

TEST(RenameFileTest, ANewNameRenamesTheFile) {
  Quarlo::Test::TempFolder folder;
  const std::string photo = folder.AddFile("photo.jpg", "picture");
  // A change of case alone counts as a new name, and afterwards the file answers only to the new
  // spelling.
  const RenameResult result = RenameFile(photo, "Photo.jpg");
  EXPECT_EQ(result.status, RenameStatus::Renamed);
  EXPECT_EQ(result.newPath, folder.At("Photo.jpg"));
  EXPECT_EQ(Quarlo::Test::FileContent(folder.At("Photo.jpg")), "picture");
  EXPECT_FALSE(std::filesystem::exists(photo));
}

// On a case-sensitive disk "Photo.jpg" beside "photo.jpg" is another picture, never to be replaced.
TEST(RenameFileTest, AnotherFileOfTheNameIsNeverReplaced) {
  Quarlo::Test::TempFolder folder;
  const std::string photo = folder.AddFile("photo.jpg", "mine");
  for (const std::string_view other : {"Photo.jpg", "other.jpg"}) {
    folder.AddFile(other, "theirs");
    EXPECT_EQ(RenameFile(photo, other).status, RenameStatus::NameTaken) << other;
    EXPECT_EQ(Quarlo::Test::FileContent(folder.At(other)), "theirs");
  }
  // A folder holding the name blocks the rename just as a file does.
  folder.AddFolder("sub.jpg");
  EXPECT_EQ(RenameFile(photo, "sub.jpg").status, RenameStatus::NameTaken);
  EXPECT_EQ(Quarlo::Test::FileContent(photo), "mine");
}

// The check for a taken name and the rename are two steps; a file that appears between them must
// still win. RenameFile's last step is RenameNoReplace, which is what this pins.
TEST(RenameFileTest, ANameTakenAfterTheCheckIsStillNotReplaced) {
  Quarlo::Test::TempFolder folder;
  const std::string photo = folder.AddFile("photo.jpg", "mine");
  const std::string late = folder.AddFile("late.jpg", "theirs");
  // RenameNoReplace is called directly, so the target already exists when the no-replace rename
  // runs; this is the case RenameFile's own check cannot rule out.
  EXPECT_EQ(RenameNoReplace(photo, late), EEXIST);
  EXPECT_EQ(Quarlo::Test::FileContent(late), "theirs");
  EXPECT_EQ(Quarlo::Test::FileContent(photo), "mine");
}

TEST(RenameFileTest, AReadOnlyFolderReportsTheSystemError) {
  Quarlo::Test::TempFolder folder;
  const std::string photo = folder.AddFile("pics/photo.jpg", "picture");
  Quarlo::Test::LockedFolder locked(folder.At("pics"));
  // LockedFolder may not manage to make the folder read-only here, and then there is nothing to
  // test.
  if (!locked.Locked()) GTEST_SKIP() << "no way to make a folder read-only here";
  const RenameResult result = RenameFile(photo, "new.jpg");
  EXPECT_EQ(result.status, RenameStatus::Failed);
  // The system's error is passed on unchanged, and either permission error is accepted.
  EXPECT_TRUE(result.error == EACCES || result.error == EPERM) << result.error;
  EXPECT_EQ(Quarlo::Test::FileContent(photo), "picture");
}

TEST(RenameFileTest, AVanishedFileReportsTheSystemError) {
  Quarlo::Test::TempFolder folder;
  // The name is valid and free but the source is missing, so the result is the system's ENOENT
  // rather than a name status.
  const RenameResult result = RenameFile(folder.At("gone.jpg"), "new.jpg");
  EXPECT_EQ(result.status, RenameStatus::Failed);
  EXPECT_EQ(result.error, ENOENT);
}

}  // namespace
}  // namespace Quarlo::View
