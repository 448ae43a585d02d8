/*
 * Tests StreamArchiveReader on 7z, tar and gzip-compressed tar archives built in memory, and on a
 * shared folder of RAR archives when one is present. Each test opens bytes through OpenBytes,
 * which wraps them in a MemoryByteSource, then lists with Files() or Entries() and reads with
 * ReadEntryDetail or ReadEntry by table index. Passes() counts how often the archive has been
 * decoded, and the opening walk counts as one. The paging tests use that count to tell a read
 * served from kept pages from one that decoded again. Page and Pages give every page content that
 * can be checked byte for byte after any read.
 */
#include "core/sources/stream_archive_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

#include "core/sources/byte_source.h"
#include "support/archive_builder.h"
#include "support/temp_folder.h"

namespace Quarlo::View {
namespace {

using Quarlo::Test::ArchiveTestEntry;
using Quarlo::Test::ArchiveTestFormat;
using Quarlo::Test::BuildArchive;
using Quarlo::Test::TempFolder;

// Content that tells which page it is at every position, and compresses well.
std::vector<uint8_t> Page(size_t index, size_t size) {
  std::vector<uint8_t> bytes(size);
  // Runs of 64 equal bytes keep the pages compressible. For page 2, byte 130 is (262 + 2) & 0xFF =
  // 8. Because 131 × 256 is a multiple of 256, pages 0 and 256 share this pattern.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((index * 131 + i / 64) & 0xFF);
  // Writing the raw bytes of the index at the front keeps pages apart even where the pattern
  // repeats, such as pages 0 and 256 in the 300-page test.
  if (size >= sizeof index) std::memcpy(bytes.data(), &index, sizeof index);
  return bytes;
}

std::vector<ArchiveTestEntry> Pages(size_t count, size_t size) {
  std::vector<ArchiveTestEntry> entries;
  for (size_t i = 0; i < count; ++i) {
    char name[32];
    // Three-digit zero padding keeps name order equal to page order for up to 1000 pages, and
    // PageIndices relies on that.
    std::snprintf(name, sizeof name, "book/%03zu.jpg", i);
    entries.push_back({name, Page(i, size)});
  }
  return entries;
}

StreamDetail OpenBytes(StreamArchiveReader& reader, std::vector<uint8_t> bytes,
                       const StreamArchiveReader::KeepWhileListing& keep = {}) {
  return reader.OpenSource(MemoryByteSource(std::move(bytes)), "book", keep);
}

// The table index of each page of Pages(), in page order.
std::vector<uint64_t> PageIndices(const ArchiveReader& reader) {
  std::vector<ArchiveFile> files = reader.Files();
  // Sorting by name turns table order into page order, so element i of the result is the table
  // index that holds Page(i, ...).
  std::sort(files.begin(), files.end(), [](auto& a, auto& b) { return a.name < b.name; });
  std::vector<uint64_t> indices;
  for (const ArchiveFile& file : files) indices.push_back(file.index);
  return indices;
}

std::vector<std::string> FileNames(const ArchiveReader& reader) {
  std::vector<std::string> names;
  for (const ArchiveFile& file : reader.Files()) names.push_back(file.name);
  return names;
}

TEST(StreamArchiveReaderOpen, ListsAndReadsEveryKind) {
  // The entry with the set flag is the folder that the checks below look for in Entries(). Files()
  // leaves it out, which is why only three names are expected.
  const std::vector<ArchiveTestEntry> entries = {
      {"b/", {}, true}, {"b/2.png", Page(2, 3000)}, {"1.jpg", Page(1, 5000)}, {"notes.txt", {'h', 'i'}}};
  for (ArchiveTestFormat format :
       {ArchiveTestFormat::SevenZip, ArchiveTestFormat::Tar, ArchiveTestFormat::TarGzip}) {
    // The format's numeric value shows which of the three archives a failure came from.
    SCOPED_TRACE(static_cast<int>(format));
    StreamArchiveReader reader;
    ASSERT_EQ(OpenBytes(reader, BuildArchive(format, entries)), StreamDetail::None);
    std::vector<std::string> names = FileNames(reader);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1.jpg", "b/2.png", "notes.txt"}));
    for (const ArchiveFile& file : reader.Files()) {
      std::vector<uint8_t> bytes;
      // Each file is read by the table index that Files() reports, and its bytes are matched
      // against the test entry of the same name.
      ASSERT_EQ(reader.ReadEntryDetail(file.index, bytes), StreamDetail::None) << file.name;
      const auto& wanted =
          std::find_if(entries.begin(), entries.end(), [&](auto& e) { return e.name == file.name; });
      EXPECT_EQ(bytes, wanted->data) << file.name;
      EXPECT_EQ(file.size, wanted->data.size());
      // The tar keeps the writer's time; 7z takes the files' own.
      if (format != ArchiveTestFormat::SevenZip) {
        EXPECT_EQ(file.modified, (1700000000 + 11644473600) * 10000000);
      }
      EXPECT_GT(file.modified, 0);
    }
    // Entries() keeps the folder that Files() leaves out. Its position in Entries() is then passed
    // to ReadEntryDetail as its index.
    const auto folder = std::find_if(reader.Entries().begin(), reader.Entries().end(),
                                     [](const StreamArchiveEntry& entry) { return !entry.isFile; });
    ASSERT_NE(folder, reader.Entries().end());
    // Depending on the format, the folder name comes back with or without its trailing slash.
    EXPECT_TRUE(folder->name == "b" || folder->name == "b/") << folder->name;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(reader.ReadEntryDetail(folder - reader.Entries().begin(), bytes), StreamDetail::NoSuchEntry)
        << "a folder has no content";
    // One past the last entry is the first index out of range, and it gives the same detail as a
    // folder.
    EXPECT_EQ(reader.ReadEntryDetail(reader.Entries().size(), bytes), StreamDetail::NoSuchEntry);
  }
}

TEST(StreamArchiveReaderOpen, RefusesWhatIsNoArchiveOrBroken) {
  const std::vector<uint8_t> sevenZip = BuildArchive(ArchiveTestFormat::SevenZip, Pages(3, 4000));
  const std::vector<uint8_t> gzipTar = BuildArchive(ArchiveTestFormat::TarGzip, Pages(3, 40000));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    StreamDetail detail;
  };
  // Bytes that no format recognises give NotArchive. An archive that is recognised but cut short
  // gives ListingDamaged.
  const Case cases[] = {
      {"empty file", {}, StreamDetail::NotArchive},
      {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, StreamDetail::NotArchive},
      {"7-Zip cut before its header", {sevenZip.begin(), sevenZip.end() - 40}, StreamDetail::ListingDamaged},
      {"7-Zip signature alone", {sevenZip.begin(), sevenZip.begin() + 12}, StreamDetail::ListingDamaged},
      {"gzip tar cut short",
       {gzipTar.begin(), gzipTar.begin() + gzipTar.size() / 2},
       StreamDetail::ListingDamaged},
  };
  for (const Case& c : cases) {
    StreamArchiveReader reader;
    EXPECT_EQ(OpenBytes(reader, c.bytes), c.detail) << c.what;
    // A failed open must leave no partial listing behind.
    EXPECT_TRUE(reader.Entries().empty()) << c.what;
  }
  StreamArchiveReader reader;
  // A null source is refused as CannotRead, and so is a path that cannot be opened.
  EXPECT_EQ(ZipStatusOf(reader.OpenSource(nullptr)), ZipStatus::CannotRead);
  EXPECT_EQ(reader.Open("/nonexistent/book.cb7"), ZipStatus::CannotRead);
}

TEST(StreamArchiveReaderRead, SizesBeyondTheCapsAreRefusedBeforeReading) {
  // A sparse file in a tar declares any size over a few stored bytes: the smallest bomb there is.
  struct Case {
    const char* what;
    uint64_t declared;
    StreamDetail detail;
  };
  // The second case declares 100 << 20 = 104,857,600 bytes. Its expected detail shows that it
  // passes the entry cap the first case exceeds, and is refused only against what one stored byte
  // could expand to.
  const Case cases[] = {
      {"above the entry cap", kZipMaxEntryUncompressed + 1, StreamDetail::EntryTooLarge},
      {"far more than the archive could expand to", uint64_t{100} << 20, StreamDetail::ImpossibleRatio},
  };
  for (const Case& c : cases) {
    StreamArchiveReader reader;
    ArchiveTestEntry bomb{"bomb.jpg", {'x'}};
    // The entry stores the single byte 'x', while its declared size comes from sparseSize; the
    // listing below reports that declared size.
    bomb.sparseSize = c.declared;
    // Listing succeeds in both cases; only the read refuses the size.
    ASSERT_EQ(OpenBytes(reader, BuildArchive(ArchiveTestFormat::Tar, {bomb})), StreamDetail::None) << c.what;
    ASSERT_EQ(reader.Entries().size(), 1u);
    EXPECT_EQ(reader.Entries()[0].size, c.declared);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(reader.ReadEntryDetail(0, bytes), c.detail) << c.what;
    // The refusal leaves the output empty.
    EXPECT_TRUE(bytes.empty());
  }
}

TEST(StreamArchiveReaderRead, PagingForwardNeverStartsAgainAndBackCostsOnePass) {
  // More pages than the kept budget holds, so going back must decode again.
  constexpr size_t kPages = 300;
  constexpr size_t kPageSize = 192 << 10;
  // 300 × 196,608 = 58,982,400 bytes, more than one and a half budgets, so the kept pages cannot
  // cover the whole book by the end of the forward walk.
  static_assert(kPages * kPageSize > kStreamKeptBudget + kStreamKeptBudget / 2);
  StreamArchiveReader reader;
  ASSERT_EQ(OpenBytes(reader, BuildArchive(ArchiveTestFormat::SevenZip, Pages(kPages, kPageSize))),
            StreamDetail::None);
  const std::vector<uint64_t> page = PageIndices(reader);
  ASSERT_EQ(page.size(), kPages);
  // Forward paging costs a single pass only if table order is storage order, so the name-sorted
  // indices must ascend.
  ASSERT_TRUE(std::is_sorted(page.begin(), page.end())) << "7z stores the pages in name order";
  // Straight after opening the count is already 1, because listing decodes the archive once.
  EXPECT_EQ(reader.Passes(), 1u) << "the opening walk";
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < kPages; ++i) {
    ASSERT_EQ(reader.ReadEntryDetail(page[i], bytes), StreamDetail::None) << i;
    ASSERT_EQ(bytes, Page(i, kPageSize)) << i;
  }
  EXPECT_EQ(reader.Passes(), 2u) << "forward paging decodes the archive once";

  // Page 100 was pushed out long ago: one pass reaches it, and keeps the pages before it.
  ASSERT_EQ(reader.ReadEntryDetail(page[100], bytes), StreamDetail::None);
  EXPECT_EQ(bytes, Page(100, kPageSize));
  EXPECT_EQ(reader.Passes(), 3u);
  // Pages 99 down to 90 come before page 100 in storage, so the pass that reached page 100 decoded
  // them too, and reading them back costs no further pass.
  for (size_t back = 1; back <= 10; ++back) {
    ASSERT_EQ(reader.ReadEntryDetail(page[100 - back], bytes), StreamDetail::None);
    ASSERT_EQ(bytes, Page(100 - back, kPageSize));
  }
  EXPECT_EQ(reader.Passes(), 3u) << "ten pages back cost that one pass";
  // Pages 101 to 119 follow page 100 in storage, so the third pass simply continues into them.
  for (size_t i = 101; i < 120; ++i) ASSERT_EQ(reader.ReadEntryDetail(page[i], bytes), StreamDetail::None);
  EXPECT_EQ(reader.Passes(), 3u) << "and forward goes on from there";
}

TEST(StreamArchiveReaderRead, ThreadsShareOneReader) {
  constexpr size_t kPages = 60;
  StreamArchiveReader reader;
  ASSERT_EQ(OpenBytes(reader, BuildArchive(ArchiveTestFormat::SevenZip, Pages(kPages, 300 << 10))),
            StreamDetail::None);
  const std::vector<uint64_t> page = PageIndices(reader);
  ASSERT_EQ(page.size(), kPages);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  // Four threads each read 40 random 300 KiB pages from the one reader. Each seeds its generator
  // with its own number, so a failing run repeats.
  for (unsigned t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      std::mt19937 random(t);
      std::vector<uint8_t> bytes;
      for (int n = 0; n < 40; ++n) {
        const size_t index = random() % kPages;
        // A wrong status or wrong bytes only increments the atomic counter. The main thread checks
        // the counter after every thread has joined.
        if (reader.ReadEntry(page[index], bytes) != ZipStatus::Ok || bytes != Page(index, 300 << 10)) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(StreamArchiveReaderOpen, KeepsWhatTheWalkIsAskedToKeep) {
  std::vector<ArchiveTestEntry> entries = Pages(5, 70000);
  entries.push_back({"ComicInfo.xml", {'<', 'x', '/', '>'}});
  StreamArchiveReader reader;
  // The predicate selects the one metadata entry by its exact name, so only that entry is marked
  // for keeping during the walk.
  ASSERT_EQ(OpenBytes(reader, BuildArchive(ArchiveTestFormat::SevenZip, entries),
                      [](std::string_view name) { return name == "ComicInfo.xml"; }),
            StreamDetail::None);
  const std::vector<ArchiveFile> files = reader.Files();
  const auto info =
      std::find_if(files.begin(), files.end(), [](auto& f) { return f.name == "ComicInfo.xml"; });
  ASSERT_NE(info, files.end());
  std::vector<uint8_t> bytes;
  ASSERT_EQ(reader.ReadEntryDetail(info->index, bytes), StreamDetail::None);
  EXPECT_EQ(bytes, entries.back().data);
  EXPECT_EQ(reader.Passes(), 2u) << "the walk, and the pass that read it";
  ASSERT_EQ(reader.ReadEntryDetail(info->index, bytes), StreamDetail::None);
  EXPECT_EQ(reader.Passes(), 2u) << "read from what was kept";
}

TEST(StreamArchiveReaderEncrypted, PasswordsAreToldApartFromDamage) {
  TempFolder folder;
  folder.AddFile("1.jpg", "first page");
  folder.AddFile("2.jpg", "second page");
  for (bool encryptNames : {true, false}) {
    SCOPED_TRACE(encryptNames ? "names encrypted" : "content only");
    // Each iteration builds locked.7z again in the same folder, so the archive left by the
    // previous iteration is removed first.
    std::filesystem::remove(folder.At("locked.7z"));
    std::optional<std::vector<uint8_t>> locked =
        Quarlo::Test::SevenZipWithPassword(folder.Path(), {"1.jpg", "2.jpg"}, encryptNames);
    // SevenZipWithPassword returns no value when it cannot make the archive, and the test then
    // fails with this message.
    ASSERT_TRUE(locked) << "the 7z program (p7zip-full) is needed to make the archive";
    StreamArchiveReader reader;
    const StreamDetail opened = OpenBytes(reader, *locked);
    // With encrypted names not even the listing can be read, so opening reports HeadersEncrypted,
    // which ZipStatusOf maps to Encrypted.
    if (encryptNames) {
      EXPECT_EQ(opened, StreamDetail::HeadersEncrypted);
      EXPECT_EQ(ZipStatusOf(opened), ZipStatus::Encrypted);
      continue;
    }
    ASSERT_EQ(opened, StreamDetail::None);
    EXPECT_EQ(FileNames(reader), (std::vector<std::string>{"1.jpg", "2.jpg"}));
    std::vector<uint8_t> bytes;
    // With only the contents encrypted, the names list normally, yet reading either entry gives
    // Encrypted.
    EXPECT_EQ(reader.ReadEntry(0, bytes), ZipStatus::Encrypted);
    EXPECT_EQ(reader.ReadEntry(1, bytes), ZipStatus::Encrypted);
  }
}

TEST(StreamArchiveReaderCorpus, RarArchivesOfEveryKindRead) {
  const std::optional<std::string> corpus = Quarlo::Test::CorpusFolder("cbr-rar");
  // Without the corpus folder the test is skipped rather than failed.
  if (!corpus) GTEST_SKIP() << "no shared corpus on this machine";
  size_t archives = 0;
  for (const auto& file : std::filesystem::directory_iterator(*corpus)) {
    const std::string path = file.path().string();
    const std::string extension = file.path().extension().string();
    // Only .cbr and .rar files are read and counted; anything else in the folder is passed over.
    if (extension != ".cbr" && extension != ".rar") continue;
    ++archives;
    SCOPED_TRACE(path);
    StreamArchiveReader reader;
    ASSERT_EQ(reader.Open(path), ZipStatus::Ok);
    std::vector<std::string> names = FileNames(reader);
    std::sort(names.begin(), names.end());
    // Each .cbr holds the two pictures, and each .rar holds the one text file.
    const std::vector<std::string> expected = extension == ".cbr"
                                                  ? std::vector<std::string>{"testfile.jpg", "testfile.png"}
                                                  : std::vector<std::string>{"testfile.txt"};
    ASSERT_EQ(names, expected);
    // Backwards, so that a solid archive has to start again for the second read.
    std::vector<ArchiveFile> files = reader.Files();
    for (auto file = files.rbegin(); file != files.rend(); ++file) {
      std::vector<uint8_t> bytes;
      ASSERT_EQ(reader.ReadEntry(file->index, bytes), ZipStatus::Ok) << file->name;
      // Contents are checked by size only, against the size the listing reported.
      EXPECT_EQ(bytes.size(), file->size) << file->name;
    }
  }
  // The fixed count fails the test if the corpus lost or gained archives, or if the extension
  // filter skipped some.
  EXPECT_EQ(archives, 18u);
}

}  // namespace
}  // namespace Quarlo::View
