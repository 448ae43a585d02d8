// Listing figures: opening a folder of 20,000 pictures (enumerate, stat, natural sort) and sorting
// 200,000 names in natural order.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "core/sources/picture_list.h"
#include "core/text/natural_order.h"
#include "support/temp_folder.h"

namespace {

// Chapter numbers run from 0 to 499 here and to 4,999 for the sort, so numbers of one to four
// digits sit side by side, which is what natural order must handle.
constexpr int kFolderFiles = 20000;
constexpr int kSortedNames = 200000;

// Names as scans and comics are named: chapters and pages with numbers of varying width.
std::vector<std::string> ComicNames(int count, unsigned seed) {
  std::vector<std::string> names;
  names.reserve(count);
  for (int i = 0; i < count; ++i) {
    // Each index gives a distinct chapter and page pair, and every third name takes the upper-case
    // extension; for example, i = 85 gives "Chapter 2 - Page 6.jpg".
    names.push_back("Chapter " + std::to_string(i / 40) + " - Page " + std::to_string(i % 40 + 1) +
                    (i % 3 == 0 ? ".JPG" : ".jpg"));
  }
  // A fixed seed makes the shuffled order repeat from run to run, so timings compare like with
  // like.
  std::shuffle(names.begin(), names.end(), std::mt19937(seed));
  return names;
}

const std::string& BigFolder() {
  // The folder is built on the first call and kept for the rest of the program, so every run lists
  // the same 20,000 files.
  static auto* folder = [] {
    auto* made = new Quarlo::Test::TempFolder;
    for (const std::string& name : ComicNames(kFolderFiles, 3)) made->AddFile(name, "not really a jpeg");
    return made;
  }();
  return folder->Path();
}

void BM_OpenFolderOf20000Pictures(benchmark::State& state) {
  const std::string& folder = BigFolder();
  for (auto _ : state) {
    Quarlo::View::OpenedSource opened = Quarlo::View::OpenSource(folder, "");
    // A listing of any other length ends the benchmark with an error rather than timing partial
    // work.
    if (opened.list.items.size() != kFolderFiles) {
      state.SkipWithError("listing incomplete");
      break;
    }
    benchmark::DoNotOptimize(opened.list.items.data());
  }
}
BENCHMARK(BM_OpenFolderOf20000Pictures)->Unit(benchmark::kMillisecond);

void BM_SortNatural200000Names(benchmark::State& state) {
  const std::vector<std::string> shuffled = ComicNames(kSortedNames, 5);
  for (auto _ : state) {
    // The copy is left out of the timing, and each pass sorts a fresh shuffled copy, since sorting
    // an already sorted vector would time a different case.
    state.PauseTiming();
    std::vector<std::string> names = shuffled;
    state.ResumeTiming();
    Quarlo::View::SortNatural(names);
    benchmark::DoNotOptimize(names.data());
  }
}
BENCHMARK(BM_SortNatural200000Names)->Unit(benchmark::kMillisecond);

}  // namespace
