// Comic archives of 300 pages through the stream archive reader against the ZIP reader, in the same
// run: the first page (open, list and read page 1, as a launch does), paging forward one page at a time,
// and ten pages back after a jump into the middle. The CB7 is solid (7z a -ms=on), so every page
// before the one wanted has to be decoded; the CBT is a plain tar; the CBZ stores its pages. Pages are
// incompressible bytes of a JPEG's size, as photographs and scans are. The "passes" counter says how
// often the reader started again from the archive's start.

#include <benchmark/benchmark.h>

#include <random>

#include "core/sources/picture_list.h"
#include "core/sources/stream_archive_reader.h"
#include "support/archive_builder.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"

namespace {

using Quarlo::View::OpenSource;
using Quarlo::View::PictureList;
using Quarlo::View::ReadItemBytes;

constexpr size_t kPages = 300;
constexpr size_t kPageSize = 400 << 10;
constexpr size_t kBackSteps = 10;

struct Books {
  Quarlo::Test::TempFolder folder;
  std::string cbz, cb7, cbt;
};

const Books& Fixture() {
  static const Books* books = [] {
    auto* made = new Books;
    std::mt19937 random(3);
    std::vector<Quarlo::Test::ArchiveTestEntry> pages;
    std::vector<Quarlo::Test::ZipTestEntry> zipPages(kPages);
    for (size_t i = 0; i < kPages; ++i) {
      std::vector<uint8_t> bytes(kPageSize);
      for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
      char name[32];
      std::snprintf(name, sizeof name, "%03zu.jpg", i + 1);
      pages.push_back({name, bytes});
      zipPages[i].name = name;
      zipPages[i].data = std::move(bytes);
    }
    const std::vector<uint8_t> zip = Quarlo::Test::BuildZip(zipPages).bytes;
    made->cbz = made->folder.AddFile("book.cbz", std::span<const uint8_t>(zip));
    const std::vector<uint8_t> sevenZip =
        Quarlo::Test::BuildArchive(Quarlo::Test::ArchiveTestFormat::SevenZip, pages);
    made->cb7 = made->folder.AddFile("book.cb7", std::span<const uint8_t>(sevenZip));
    const std::vector<uint8_t> tar = Quarlo::Test::BuildArchive(Quarlo::Test::ArchiveTestFormat::Tar, pages);
    made->cbt = made->folder.AddFile("book.cbt", std::span<const uint8_t>(tar));
    return made;
  }();
  return *books;
}

const std::string& BookOf(int kind) {
  const Books& books = Fixture();
  return kind == 0 ? books.cbz : kind == 1 ? books.cb7 : books.cbt;
}

void SetPasses(benchmark::State& state, const PictureList& list) {
  if (auto* stream = dynamic_cast<Quarlo::View::StreamArchiveReader*>(list.reader.get())) {
    state.counters["passes"] = static_cast<double>(stream->Passes());
  }
}

void FirstPage(benchmark::State& state) {
  const std::string& book = BookOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Quarlo::View::OpenedSource opened = OpenSource(book, "");
    if (opened.list.items.size() != kPages) return state.SkipWithError("the book did not open");
    benchmark::DoNotOptimize(ReadItemBytes(opened.list.items[0], opened.list.reader.get()));
  }
}

void PageForward(benchmark::State& state) {
  Quarlo::View::OpenedSource opened = OpenSource(BookOf(static_cast<int>(state.range(0))), "");
  if (opened.list.items.size() != kPages) return state.SkipWithError("the book did not open");
  size_t page = 0;
  for (auto _ : state) {
    std::vector<uint8_t> bytes = ReadItemBytes(opened.list.items[page], opened.list.reader.get());
    if (bytes.size() != kPageSize) return state.SkipWithError("a page did not read");
    page = (page + 1) % kPages;
  }
  SetPasses(state, opened.list);
}

void TenPagesBack(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Quarlo::View::OpenedSource opened = OpenSource(BookOf(static_cast<int>(state.range(0))), "");
    if (opened.list.items.size() != kPages) return state.SkipWithError("the book did not open");
    state.ResumeTiming();
    for (size_t page = kPages / 2; page + kBackSteps >= kPages / 2; --page) {
      benchmark::DoNotOptimize(ReadItemBytes(opened.list.items[page], opened.list.reader.get()));
    }
    SetPasses(state, opened.list);
  }
}

// 0: CBZ (the ZIP reader), 1: solid CB7, 2: CBT.
BENCHMARK(FirstPage)->ArgName("kind")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(PageForward)->ArgName("kind")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(TenPagesBack)->ArgName("kind")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
