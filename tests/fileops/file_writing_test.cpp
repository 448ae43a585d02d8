// Writing through a temporary file: a failed write leaves nothing behind and never touches the file
// already there; without replacing, a name that is taken stays as it was.

#include "fileops/file_writing.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/special_folders.h"
#include "support/temp_folder.h"

namespace Quarlo::View {
namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The names in a folder, sorted, so that a stray temporary file shows.
// Files may grow to limit bytes while this lives; past it a write fails with EFBIG instead of a signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  sighandler_t previous_;
};

TEST(FileWritingTest, WritesAWholeFileAndNothingElse) {
  Quarlo::Test::TempFolder folder;
  const std::string path = folder.At("out.jpg");
  ASSERT_TRUE(WriteReplacing(path, Bytes("picture"), false).Ok());
  EXPECT_EQ(Quarlo::Test::FileContent(path), "picture");
  EXPECT_EQ(Quarlo::Test::NamesIn(folder.Path()), std::vector<std::string>{"out.jpg"});
  ASSERT_TRUE(WriteReplacing(folder.At("empty.png"), {}, false).Ok());
  EXPECT_EQ(Quarlo::Test::FileContent(folder.At("empty.png")), "");
}

TEST(FileWritingTest, ATakenNameIsReplacedOnlyWhenAsked) {
  Quarlo::Test::TempFolder folder;
  const std::string path = folder.AddFile("out.jpg", "old");
  WriteResult kept = WriteReplacing(path, Bytes("new"), false);
  EXPECT_EQ(kept.status, WriteStatus::Exists);
  EXPECT_EQ(Quarlo::Test::FileContent(path), "old");
  EXPECT_EQ(Quarlo::Test::NamesIn(folder.Path()), std::vector<std::string>{"out.jpg"});
  ASSERT_TRUE(WriteReplacing(path, Bytes("new"), true).Ok());
  EXPECT_EQ(Quarlo::Test::FileContent(path), "new");
  EXPECT_EQ(Quarlo::Test::NamesIn(folder.Path()), std::vector<std::string>{"out.jpg"});
}

// A temporary file left behind by a crash, or another writer's, neither blocks a write nor is touched by
// it: each write has a temporary name of its own.
TEST(FileWritingTest, ALeftoverTemporaryFileNeitherBlocksAWriteNorIsTouched) {
  Quarlo::Test::TempFolder folder;
  const std::string theirs = folder.AddFile("out.jpg.quarloview-tmp", "someone's");
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace);
    ASSERT_TRUE(WriteReplacing(folder.At("out.jpg"), Bytes(replace ? "newer" : "new"), replace).Ok());
    EXPECT_EQ(Quarlo::Test::FileContent(folder.At("out.jpg")), replace ? "newer" : "new");
    EXPECT_EQ(Quarlo::Test::FileContent(theirs), "someone's");
    EXPECT_EQ(Quarlo::Test::NamesIn(folder.Path()),
              (std::vector<std::string>{"out.jpg", "out.jpg.quarloview-tmp"}));
  }
}

TEST(FileWritingTest, AFullDiskLeavesNoTemporaryFileAndKeepsTheOldFile) {
  Quarlo::Test::TempFolder folder;
  const std::string path = folder.AddFile("out.jpg", "old");
  const std::string big(64 * 1024, 'x');
  WriteResult result;
  {
    FileSizeLimit limit(4096);
    result = WriteReplacing(path, Bytes(big), true);
  }
  EXPECT_EQ(result.status, WriteStatus::Failed);
  EXPECT_EQ(result.error, EFBIG);
  EXPECT_EQ(Quarlo::Test::FileContent(path), "old");
  EXPECT_EQ(Quarlo::Test::NamesIn(folder.Path()), std::vector<std::string>{"out.jpg"});
  {
    FileSizeLimit limit(4096);
    result = WriteReplacing(folder.At("new.jpg"), Bytes(big), false);
  }
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(Quarlo::Test::NamesIn(folder.Path()), std::vector<std::string>{"out.jpg"});
}

// The temporary name does not lengthen the file's own: any name the disk takes can be written.
TEST(FileWritingTest, MissingFoldersAndOverlongNamesFail) {
  Quarlo::Test::TempFolder folder;
  EXPECT_EQ(WriteReplacing(folder.At("gone/out.jpg"), Bytes("x"), false).status, WriteStatus::Failed);
  EXPECT_EQ(WriteReplacing(folder.At(std::string(300, 'n')), Bytes("x"), false).error, ENAMETOOLONG);
  EXPECT_TRUE(Quarlo::Test::NamesIn(folder.Path()).empty());
  const std::string longest = std::string(251, 'n') + ".jpg";
  EXPECT_TRUE(WriteReplacing(folder.At(longest), Bytes("x"), false).Ok());
  EXPECT_EQ(Quarlo::Test::NamesIn(folder.Path()), std::vector<std::string>{longest});
}

// Neither a new name nor a replaced one gets through, and the file already there stays as it was.
TEST(FileWritingTest, AReadOnlyFolderFails) {
  Quarlo::Test::TempFolder folder;
  const std::string kept = folder.AddFile("locked/out.jpg", "old");
  Quarlo::Test::LockedFolder locked(folder.At("locked"));
  if (!locked.Locked()) GTEST_SKIP() << "no way to make a folder read-only here";
  const WriteResult replaced = WriteReplacing(kept, Bytes("new"), true);
  EXPECT_EQ(replaced.status, WriteStatus::Failed);
  EXPECT_TRUE(replaced.error == EACCES || replaced.error == EPERM) << replaced.error;
  EXPECT_FALSE(WriteReplacing(folder.At("locked/new.jpg"), Bytes("x"), false).Ok());
  EXPECT_EQ(Quarlo::Test::FileContent(kept), "old");
  EXPECT_EQ(Quarlo::Test::NamesIn(folder.At("locked")), std::vector<std::string>{"out.jpg"});
}

TEST(FileWritingTest, SameFileComparesIdentityNotNames) {
  Quarlo::Test::TempFolder folder;
  const std::string upper = folder.AddFile("photo.JPG", "picture");
  const std::string lower = folder.At("photo.jpg");
  EXPECT_FALSE(SameFile(upper, lower));
  ASSERT_EQ(link(upper.c_str(), lower.c_str()), 0);  // what one file under two spellings looks like
  EXPECT_TRUE(SameFile(upper, lower));
  EXPECT_FALSE(SameFile(upper, folder.At("other.jpg")));
  EXPECT_FALSE(SameFile(folder.At("none"), folder.At("none")));
}

}  // namespace
}  // namespace Quarlo::View
