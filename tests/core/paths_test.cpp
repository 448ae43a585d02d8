/*
 * Checks the path helpers against fixed tables and a real temporary folder. Normalization is
 * lexical: '.' and '..' are resolved against the base without touching the disk, '..' never climbs
 * above the root, and repeated or trailing slashes are removed.
 */
#include "core/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Quarlo::View;

TEST(PathsTest, NormalizeIsLexicalAndKeepsRoot) {
  const struct {
    const char* in;
    const char* base;
    const char* out;
  } cases[] = {
      {"a.jpg", "/home/u", "/home/u/a.jpg"},
      {"./x/../y/", "/home/u", "/home/u/y"},
      {"/a//b///c/", "/", "/a/b/c"},
      {"../../..", "/home/u", "/"},
      {"/", "/", "/"},
      {"dir\\name", "/h", "/h/dir\\name"},  // a backslash is an ordinary file-name character
  };
  for (const auto& c : cases) {
    // Tags any failure with the input, so a failing row of the table can be told apart.
    SCOPED_TRACE(c.in);
    EXPECT_EQ(NormalizePathFrom(c.in, c.base), c.out);
  }
}

TEST(PathsTest, ParentJoinAndFileName) {
  EXPECT_EQ(ParentOf("/pics/a.jpg"), "/pics");
  EXPECT_EQ(ParentOf("/pics"), "/");
  // A bare file name has no parent, so the result is empty; joining an empty parent with a name
  // gives the name unchanged.
  EXPECT_EQ(ParentOf("a.jpg"), "");
  EXPECT_EQ(JoinPath("", "a"), "a");
  EXPECT_EQ(JoinPath("/", "a"), "/a");
  EXPECT_EQ(JoinPath("/pics", "a"), "/pics/a");
  EXPECT_EQ(FileNameOf("/pics/a.jpg"), "a.jpg");
  EXPECT_EQ(FileNameOf("a.jpg"), "a.jpg");
  // A path ending in a slash has an empty file name.
  EXPECT_EQ(FileNameOf("/pics/"), "");
}

TEST(PathsTest, ExistenceTellsFilesFromFolders) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "quarlo_paths_test";
  std::filesystem::create_directories(dir);
  std::filesystem::path file = dir / "f.txt";
  {
    // Opening with mode "w" creates an empty file; it is closed at once because only its existence
    // is checked.
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FolderExists(file));
  EXPECT_TRUE(FolderExists(dir));
  // A folder is not a file, so the two checks never both hold for one path.
  EXPECT_FALSE(FileExists(dir));
  EXPECT_FALSE(FileExists(dir / "missing"));
  std::filesystem::remove_all(dir);
}

}  // namespace
