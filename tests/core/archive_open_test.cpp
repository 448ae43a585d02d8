/*
 * Checks how archives are recognised and opened as picture sources. ArchiveKindOf picks the ZIP
 * reader or the stream reader from the leading bytes, falling back to the file extension.
 * ArchiveFailureText turns a reader status into a message id. OpenSource gives the same picture
 * list, start index and ComicInfo for ZIP, 7z and tar.gz books alike, and SiblingFolder steps to
 * the neighbouring archive or folder. Each test builds its files in its own TempFolder; two tests
 * depend on an outside 7z program or a shared corpus.
 */
#include "core/sources/archive_open.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/paths.h"
#include "core/pictures/loaded_picture.h"
#include "core/sources/picture_list.h"
#include "support/archive_builder.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"

namespace Quarlo::View {
namespace {

using Quarlo::Test::ArchiveTestEntry;
using Quarlo::Test::ArchiveTestFormat;
using Quarlo::Test::BuildArchive;
using Quarlo::Test::BytesOf;
using Quarlo::Test::TempFolder;

// Marks the book right to left and page 1 as a double page; the open test checks that both reach
// list.comicInfo through every archive kind.
constexpr std::string_view kRightToLeftInfo =
    R"(<ComicInfo><Title>Night</Title><Series>Moon</Series><Number>3</Number>)"
    R"(<Manga>YesAndRightToLeft</Manga><Pages><Page Image="1" DoublePage="true"/></Pages></ComicInfo>)";

// Keeps list order, so a single comparison checks both which entries were kept and how they were
// sorted.
std::vector<std::string> Names(const PictureList& list) {
  std::vector<std::string> names;
  for (const PictureItem& item : list.items) names.push_back(item.name);
  return names;
}

// A recognised signature overrides the extension, so a .cbr starting "PK\3\4" goes to the ZIP
// reader. Unknown or empty content falls back to the extension, which is matched regardless of
// case (.CBZ); non-ZIP extensions go to the stream reader.
TEST(ArchiveKindOf, ContentDecidesWhereItIsClear) {
  const std::vector<uint8_t> zip = {'P', 'K', 3, 4, 0, 0, 0, 0};
  const std::vector<uint8_t> rar = {'R', 'a', 'r', '!', 0x1A, 0x07, 0x01, 0x00};
  const std::vector<uint8_t> unknown = {0, 1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(ArchiveKindOf(zip, "book.cbr"), ArchiveKind::Zip) << "a CBR that is a ZIP file";
  EXPECT_EQ(ArchiveKindOf(rar, "book.cbz"), ArchiveKind::Stream) << "a CBZ that is a RAR file";
  EXPECT_EQ(ArchiveKindOf(unknown, "book.CBZ"), ArchiveKind::Zip);
  EXPECT_EQ(ArchiveKindOf(unknown, "book.cbt"), ArchiveKind::Stream);
  EXPECT_EQ(ArchiveKindOf({}, "book.zip"), ArchiveKind::Zip);
}

// Only a Zip-kind Damaged status gets the ZIP wording; under Stream both NotZip and Damaged become
// ArchiveUnreadable, while Encrypted and UnsupportedMethod map to their own ids.
TEST(ArchiveFailureText, NamesZipOnlyForZipArchives) {
  EXPECT_EQ(ArchiveFailureText(ZipStatus::Damaged, ArchiveKind::Zip), TextId::ArchiveDamaged);
  EXPECT_EQ(ArchiveFailureText(ZipStatus::NotZip, ArchiveKind::Stream), TextId::ArchiveUnreadable);
  EXPECT_EQ(ArchiveFailureText(ZipStatus::Damaged, ArchiveKind::Stream), TextId::ArchiveUnreadable);
  EXPECT_EQ(ArchiveFailureText(ZipStatus::Encrypted, ArchiveKind::Stream), TextId::Encrypted);
  EXPECT_EQ(ArchiveFailureText(ZipStatus::UnsupportedMethod, ArchiveKind::Stream), TextId::ArchiveMethod);
}

TEST(OpenSourceArchives, EveryKindListsItsPicturesInNaturalOrderWithItsComicInfo) {
  // Two pictures out of natural order, a resource-fork copy under __MACOSX and a text file; only
  // the two pictures may be listed.
  const std::vector<ArchiveTestEntry> entries = {{"ComicInfo.xml", BytesOf(kRightToLeftInfo)},
                                                 {"ch1/10.jpg", BytesOf("ten")},
                                                 {"ch1/2.jpg", BytesOf("two")},
                                                 {"__MACOSX/ch1/._2.jpg", BytesOf("fork")},
                                                 {"notes.txt", BytesOf("text")}};
  TempFolder folder;
  // Only the first three entries go into the ZIP, so the fork and text-file filtering is exercised
  // through the 7z and tar.gz archives only.
  std::vector<Quarlo::Test::ZipTestEntry> zipEntries(3);
  for (size_t i = 0; i < zipEntries.size(); ++i) {
    zipEntries[i].name = entries[i].name;
    zipEntries[i].data = entries[i].data;
  }
  const std::vector<uint8_t> zip = Quarlo::Test::BuildZip(zipEntries).bytes;
  folder.AddFile("a.cbz", std::span<const uint8_t>(zip));
  folder.AddFile("b.cb7", std::span<const uint8_t>(BuildArchive(ArchiveTestFormat::SevenZip, entries)));
  folder.AddFile("c.cbt", std::span<const uint8_t>(BuildArchive(ArchiveTestFormat::TarGzip, entries)));
  for (const char* name : {"a.cbz", "b.cb7", "c.cbt"}) {
    SCOPED_TRACE(name);
    // The second argument names the starting entry. In natural order 2 sorts before 10, so
    // "ch1/10.jpg" lands at index 1; a plain byte compare would put it first, because '1' < '2'.
    OpenedSource opened = OpenSource(folder.At(name), "ch1/10.jpg");
    ASSERT_TRUE(opened.outcome.succeeded);
    const PictureList& list = opened.list;
    EXPECT_EQ(list.kind, SourceKind::Archive);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"ch1/2.jpg", "ch1/10.jpg"}));
    EXPECT_EQ(opened.outcome.startIndex, 1u);
    // Reads item 0 through the list's reader, proving that the first listed name maps to the "two"
    // entry's bytes.
    EXPECT_EQ(ReadItemBytes(list.items[0], list.reader.get()), BytesOf("two"));
    ASSERT_TRUE(list.comicInfo);
    EXPECT_EQ(list.comicInfo->title, "Night");
    EXPECT_EQ(list.comicInfo->series, "Moon");
    EXPECT_EQ(list.comicInfo->number, "3");
    EXPECT_EQ(BookRightToLeft(*list.comicInfo), true);
    // PageMarks is looked up by the ComicInfo Image number, here 1.
    EXPECT_TRUE(PageMarks(*list.comicInfo, 1).doublePage);
  }
}

TEST(OpenSourceArchives, FailuresSayWhichReaderJudged) {
  TempFolder folder;
  // Plain text under a .cb7 name, so the extension alone sends it to the stream reader.
  folder.AddFile("broken.cb7", "7z but not really");
  folder.AddFile("broken.cbz", "not a zip");
  OpenedSource sevenZip = OpenSource(folder.At("broken.cb7"), "");
  EXPECT_FALSE(sevenZip.outcome.succeeded);
  EXPECT_EQ(sevenZip.outcome.archiveKind, ArchiveKind::Stream);
  // The stream reader reports NotZip for content it cannot recognise, and that maps to the generic
  // unreadable message, not the ZIP one.
  EXPECT_EQ(sevenZip.outcome.archiveStatus, ZipStatus::NotZip);
  EXPECT_EQ(ArchiveFailureText(sevenZip.outcome.archiveStatus, sevenZip.outcome.archiveKind),
            TextId::ArchiveUnreadable);
  OpenedSource zip = OpenSource(folder.At("broken.cbz"), "");
  EXPECT_EQ(zip.outcome.archiveKind, ArchiveKind::Zip);
  EXPECT_EQ(zip.outcome.archiveStatus, ZipStatus::NotZip);

  // The encrypted 7z is made by the external 7z program from p/1.jpg; the test fails rather than
  // skips when that program is absent.
  folder.AddFile("p/1.jpg", "x");
  std::optional<std::vector<uint8_t>> locked =
      Quarlo::Test::SevenZipWithPassword(folder.At("p"), {"1.jpg"}, true);
  ASSERT_TRUE(locked) << "the 7z program (p7zip-full) is needed to make the archive";
  folder.AddFile("locked.cb7", std::span<const uint8_t>(*locked));
  OpenedSource encrypted = OpenSource(folder.At("locked.cb7"), "");
  EXPECT_EQ(encrypted.outcome.archiveStatus, ZipStatus::Encrypted);
  EXPECT_EQ(ArchiveFailureText(encrypted.outcome.archiveStatus, encrypted.outcome.archiveKind),
            TextId::Encrypted);
}

TEST(OpenSourceArchives, SiblingFolderReachesArchivesOfEveryKind) {
  TempFolder folder;
  for (const char* name : {"1.cbz", "2.cbr", "3.cb7", "4.cbt", "5.tar", "6.txt"}) folder.AddFile(name, "x");
  folder.AddFolder("7");
  PictureList list;
  list.kind = SourceKind::Archive;
  std::vector<std::string> visited;
  list.location = folder.At("1.cbz");
  // Moving list.location each time makes the next call search from the entry just found.
  while (std::optional<std::string> next = SiblingFolder(list, +1)) {
    visited.push_back(FileNameOf(*next));
    list.location = *next;
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"2.cbr", "3.cb7", "4.cbt", "5.tar", "7"}));
}

// Skipped unless CorpusFolder finds the shared cbr-rar set. The .rar files there hold only text,
// so they open successfully with an empty list; each .cbr must list exactly the two test pictures
// and decode both through the list's reader.
TEST(OpenSourceArchives, EveryCorpusRarOpens) {
  const std::optional<std::string> corpus = Quarlo::Test::CorpusFolder("cbr-rar");
  if (!corpus) GTEST_SKIP() << "no shared corpus on this machine";
  for (const auto& file : std::filesystem::directory_iterator(*corpus)) {
    const std::string extension = file.path().extension().string();
    if (extension != ".cbr" && extension != ".rar") continue;
    SCOPED_TRACE(file.path().string());
    OpenedSource opened = OpenSource(file.path().string(), "");
    ASSERT_TRUE(opened.outcome.succeeded);
    if (extension == ".rar") {
      EXPECT_TRUE(opened.list.items.empty()) << "a text file only: the no-pictures message";
      continue;
    }
    ASSERT_EQ(Names(opened.list), (std::vector<std::string>{"testfile.jpg", "testfile.png"}));
    for (const PictureItem& item : opened.list.items) {
      PicturePtr picture = LoadPicture(item, opened.list.reader.get(), DecodeOptions{}, false);
      ASSERT_TRUE(picture);
      EXPECT_EQ(picture->error, LoadError::None) << item.name;
      EXPECT_GT(picture->width, 0) << item.name;
    }
  }
}

}  // namespace
}  // namespace Quarlo::View
