// Copies and moves into album folders and renames: a failure never loses or truncates a file, never
// leaves a partial copy, and never replaces another file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fileops/file_writing.h"
#include "fileops/plain_file_system.h"
#include "support/special_folders.h"
#include "support/temp_folder.h"

namespace Quarlo::View {
namespace {

// Reads the modification time as whole nanoseconds. The stat result is not checked, so a missing
// path leaves info zeroed and gives 0. For the time the first copy test sets, 1'500'000'000 s and
// 123'456'789 ns become 1'500'000'000'123'456'789, which is well inside int64_t.
int64_t ModifiedNs(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// Sets the access and modification times to the same instant. With flags 0, a symbolic link at
// path is followed.
void SetModified(const std::string& path, time_t seconds, long nanoseconds) {
  // A non-zero nanosecond part lets a test see whether a copy keeps sub-second precision or only
  // whole seconds.
  const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Byte i is i*131 mod 251, so values run from 0 to 250 and each byte differs from the one before.
// The zero bytes are lost by any copy that treats the data as a NUL-terminated string.
std::string Large(size_t size) {
  std::string text(size, '\0');
  for (size_t i = 0; i < size; ++i) text[i] = char(i * 131 % 251);
  return text;
}

TEST(FileMovesTest, CopyKeepsTheDataAndTheModificationTime) {
  Quarlo::Test::TempFolder folder;
  // The size is over three MiB and 17 bytes past a MiB boundary, so a copy working in power-of-two
  // blocks must also handle a short last block.
  const std::string content = Large(3 * 1024 * 1024 + 17);
  const std::string source = folder.AddFile("a.jpg", content);
  SetModified(source, 1'500'000'000, 123'456'789);
  const std::string album = folder.AddFolder("album");
  // 0 means success. Failures come back as errno values, as the EEXIST and ENOENT checks further
  // down show.
  ASSERT_EQ(CopyFileExclusive(source, album + "/a.jpg"), 0);
  EXPECT_EQ(Quarlo::Test::FileContent(album + "/a.jpg"), content);
  // This is exact nanosecond equality: a copy that kept only whole seconds would lose the
  // 123'456'789 ns set above.
  EXPECT_EQ(ModifiedNs(album + "/a.jpg"), ModifiedNs(source));
  // Copying must leave the source's bytes untouched.
  EXPECT_EQ(Quarlo::Test::FileContent(source), content);
}

TEST(FileMovesTest, CopyAndMoveNeverReplaceAFileOfThatName) {
  Quarlo::Test::TempFolder folder;
  const std::string source = folder.AddFile("a.jpg", "new");
  const std::string taken = folder.AddFile("album/a.jpg", "old");
  // All three operations are tried against the same taken name. The last two checks show that
  // neither the destination nor the source changed, so a refused move also keeps its source.
  EXPECT_EQ(CopyFileExclusive(source, taken), EEXIST);
  EXPECT_EQ(MoveFileNoReplace(source, taken), EEXIST);
  EXPECT_EQ(RenameNoReplace(source, taken), EEXIST);
  EXPECT_EQ(Quarlo::Test::FileContent(taken), "old");
  EXPECT_EQ(Quarlo::Test::FileContent(source), "new");
}

TEST(FileMovesTest, ACopyIntoAReadOnlyFolderFailsAndLeavesNothing) {
  Quarlo::Test::TempFolder folder;
  const std::string source = folder.AddFile("a.jpg", "picture");
  const std::string album = folder.AddFolder("album");
  Quarlo::Test::LockedFolder locked(album);
  // The test is skipped rather than failed when the folder cannot be made read-only.
  if (!locked.Locked()) GTEST_SKIP() << "no way to make a folder read-only here";
  EXPECT_NE(CopyFileExclusive(source, album + "/a.jpg"), 0);
  EXPECT_NE(MoveFileNoReplace(source, album + "/a.jpg"), 0);
  // An empty album means neither call left a partial copy or any temporary name behind.
  EXPECT_TRUE(Quarlo::Test::NamesIn(album).empty());
  EXPECT_EQ(Quarlo::Test::FileContent(source), "picture");
}

// Returns 0 when stat fails, so a missing file never matches the inode of a real one.
ino_t InodeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Returns 0 for a missing file, which is never the expected count of 1.
nlink_t LinksOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_nlink : 0;
}

// Where the file system has no renameat2 no-replace flag, renames take a hard link and then drop the old
// name: a taken name still fails the link, and the file keeps its one inode.
TEST(FileMovesTest, WithoutTheNoReplaceFlagARenameLinksButNeverReplaces) {
  Quarlo::Test::TempFolder folder;
  const std::string source = folder.AddFile("a.jpg", "picture");
  const ino_t inode = InodeOf(source);
  const std::string taken = folder.AddFile("b.jpg", "other");
  // Going by the field names in the last test, the first argument is the error the no-replace
  // rename reports and the second is the hard link's error. 0 lets links succeed.
  Testing::PlainFileSystem noFlag(EINVAL, 0);
  EXPECT_EQ(RenameNoReplace(source, taken), EEXIST);
  EXPECT_EQ(Quarlo::Test::FileContent(taken), "other");
  EXPECT_EQ(Quarlo::Test::FileContent(source), "picture");
  // A link count of 1 shows that the refused rename left no extra hard link to the source.
  EXPECT_EQ(LinksOf(source), 1u);

  ASSERT_EQ(RenameNoReplace(source, folder.At("c.jpg")), 0);
  EXPECT_EQ(Quarlo::Test::NamesIn(folder.Path()), (std::vector<std::string>{"b.jpg", "c.jpg"}));
  // The same inode with one link shows the file was renamed through a link, not copied, and that
  // its old name is gone.
  EXPECT_EQ(InodeOf(folder.At("c.jpg")), inode);
  EXPECT_EQ(LinksOf(folder.At("c.jpg")), 1u);
}

TEST(FileMovesTest, ALinkedRenameWhoseOldNameCannotGoTakesTheNewNameBack) {
  Quarlo::Test::TempFolder folder;
  const std::string source = folder.AddFile("pics/a.jpg", "picture");
  const std::string album = folder.AddFolder("album");
  // Locking the source's folder lets the link into album succeed but stops the old name from being
  // removed.
  Quarlo::Test::LockedFolder locked(folder.At("pics"));
  if (!locked.Locked()) GTEST_SKIP() << "no way to make a folder read-only here";
  Testing::PlainFileSystem noFlag(EINVAL, 0);
  EXPECT_NE(RenameNoReplace(source, album + "/a.jpg"), 0);
  // An empty album shows the name the link had taken was removed again. The link count of 1 below
  // confirms it.
  EXPECT_TRUE(Quarlo::Test::NamesIn(album).empty());
  EXPECT_EQ(Quarlo::Test::FileContent(source), "picture");
  EXPECT_EQ(LinksOf(source), 1u);
}

TEST(FileMovesTest, AMissingSourceOrFolderFails) {
  Quarlo::Test::TempFolder folder;
  const std::string source = folder.AddFile("a.jpg", "picture");
  // A missing source and a missing destination folder both give ENOENT. The listing at the end
  // shows that no b.jpg or partial file was made.
  EXPECT_EQ(CopyFileExclusive(folder.At("gone.jpg"), folder.At("b.jpg")), ENOENT);
  EXPECT_EQ(CopyFileExclusive(source, folder.At("missing/a.jpg")), ENOENT);
  EXPECT_EQ(MoveFileNoReplace(source, folder.At("missing/a.jpg")), ENOENT);
  EXPECT_EQ(Quarlo::Test::NamesIn(folder.Path()), std::vector<std::string>{"a.jpg"});
}

TEST(FileMovesTest, AMoveToAnotherFileSystemCopiesFlushesThenRemovesTheSource) {
  Quarlo::Test::OtherFileSystemFolder other;
  // The test is skipped when no second file system is mounted for it.
  if (other.Path().empty()) GTEST_SKIP() << "no second file system available";
  Quarlo::Test::TempFolder folder;
  const std::string content = Large(1024 * 1024 + 5);
  const std::string source = folder.AddFile("a.jpg", content);
  SetModified(source, 1'600'000'000, 0);
  // The copy is compared with the time read back, not the literal, so the check holds whatever
  // precision the source's file system stored.
  const int64_t modified = ModifiedNs(source);
  // A rename cannot cross file systems, so success here needs the source gone and the copy
  // carrying the same bytes and time.
  ASSERT_EQ(MoveFileNoReplace(source, other.Path() + "/a.jpg"), 0);
  EXPECT_FALSE(std::filesystem::exists(source));
  EXPECT_EQ(Quarlo::Test::FileContent(other.Path() + "/a.jpg"), content);
  EXPECT_EQ(ModifiedNs(other.Path() + "/a.jpg"), modified);
}

TEST(FileMovesTest, AMoveAcrossFileSystemsWhoseSourceCannotGoLeavesTheSourceAndNoCopy) {
  Quarlo::Test::OtherFileSystemFolder other;
  if (other.Path().empty()) GTEST_SKIP() << "no second file system available";
  Quarlo::Test::TempFolder folder;
  const std::string source = folder.AddFile("pics/a.jpg", "picture");
  // The read-only folder lets the copy be made but stops the source from being removed.
  Quarlo::Test::LockedFolder locked(folder.At("pics"));
  if (!locked.Locked()) GTEST_SKIP() << "no way to make a folder read-only here";
  EXPECT_NE(MoveFileNoReplace(source, other.Path() + "/a.jpg"), 0);
  EXPECT_EQ(Quarlo::Test::FileContent(source), "picture");
  // An empty destination folder shows that the finished copy was deleted again when the source
  // could not go.
  EXPECT_TRUE(Quarlo::Test::NamesIn(other.Path()).empty());
}

// Where a file system has neither the no-replace flag nor hard links, a rename claims the new name with
// an empty file made exclusively and renames onto that: a taken name is still never replaced, and a
// failed rename takes its claim back.
TEST(FileMovesTest, WithoutTheNoReplaceFlagAndHardLinksRenamesClaimTheNameFirst) {
  // Each pair is an error a no-replace rename may report and an error a hard link may report. Each
  // pair runs in a fresh folder.
  const struct {
    int renameError, linkError;
  } systems[] = {{EINVAL, EPERM}, {ENOSYS, EOPNOTSUPP}, {EOPNOTSUPP, ENOSYS}};
  for (const auto& system : systems) {
    // Labels any failure with the pair's numbers, so it shows which combination broke.
    SCOPED_TRACE(std::to_string(system.renameError) + " " + std::to_string(system.linkError));
    Quarlo::Test::TempFolder folder;
    const std::string source = folder.AddFile("a.jpg", "picture");
    const ino_t inode = InodeOf(source);
    const std::string taken = folder.AddFile("b.jpg", "other");
    Testing::PlainFileSystem plain(system.renameError, system.linkError);
    EXPECT_EQ(RenameNoReplace(source, taken), EEXIST);
    EXPECT_EQ(Quarlo::Test::FileContent(taken), "other");
    ASSERT_EQ(RenameNoReplace(source, folder.At("c.jpg")), 0);
    // Renaming under a claimed name is still a rename: the inode is the source's, not a copy's.
    EXPECT_EQ(InodeOf(folder.At("c.jpg")), inode);
    // A missing source gives ENOENT. The final listing shows that its claim on d.jpg was taken
    // back.
    EXPECT_EQ(RenameNoReplace(folder.At("gone.jpg"), folder.At("d.jpg")), ENOENT);
    ASSERT_EQ(MoveFileNoReplace(folder.At("c.jpg"), folder.AddFolder("album") + "/c.jpg"), 0);
    // A move within one file system renames under these errors too, keeping the inode.
    EXPECT_EQ(InodeOf(folder.At("album/c.jpg")), inode);
    // The span covers the three letters without the terminating NUL.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>("new"), 3);
    EXPECT_TRUE(WriteReplacing(folder.At("e.jpg"), bytes, false).Ok());
    // Writing over a taken name is refused with Exists, and the file keeps "other".
    EXPECT_EQ(WriteReplacing(taken, bytes, false).status, WriteStatus::Exists);
    EXPECT_EQ(Quarlo::Test::FileContent(folder.At("e.jpg")), "new");
    EXPECT_EQ(Quarlo::Test::FileContent(taken), "other");
    // a.jpg and c.jpg have moved away, and no d.jpg claim or temporary file from the writes
    // remains.
    EXPECT_EQ(Quarlo::Test::NamesIn(folder.Path()), (std::vector<std::string>{"album", "b.jpg", "e.jpg"}));
  }
}

}  // namespace
}  // namespace Quarlo::View
