// Converts files the way the viewer's Convert images command does (the same job and worker loop, without
// the dialogs), so that the converter benchmark can time it as one process beside other converters:
//   convert_probe [--format jpeg|png] [--quality N] [--long-side N] --out FOLDER FILE...
// Every file is written into FOLDER under its own name with the format's extension, replacing what is
// there. At the end it prints to standard error how many converted, and the process's resident memory at
// start and its peak (KiB), so that the script can tell how much the run added.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/paths.h"
#include "fileops/convert_job.h"

namespace {

using Quarlo::View::ConvertFormat;
using Quarlo::View::ConvertJob;
using Quarlo::View::ConvertResize;
using Quarlo::View::PictureItem;

constexpr const char* kUsage =
    "usage: convert_probe [--format jpeg|png] [--quality 1-100] [--long-side 16-30000] --out FOLDER "
    "FILE...\n";

bool ParseNumber(const char* text, int low, int high, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < low || value > high) return false;
  out = int(value);
  return true;
}

bool ParseFormat(std::string_view text, ConvertFormat& out) {
  if (text == "jpeg")
    out = ConvertFormat::Jpeg;
  else if (text == "png")
    out = ConvertFormat::Png;
  else
    return false;
  return true;
}

// Reads the options into the job and the remaining arguments as its items; false on any bad argument.
bool ParseArguments(int argc, char** argv, ConvertJob& job) {
  job.options.resize = ConvertResize::LongSide;
  job.options.overwrite = true;
  int i = 1;
  for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
    const std::string_view name = argv[i];
    const char* value = argv[i + 1];
    bool ok = false;
    if (name == "--format")
      ok = ParseFormat(value, job.options.format);
    else if (name == "--quality")
      ok = ParseNumber(value, 1, 100, job.options.quality);
    else if (name == "--long-side")
      ok = ParseNumber(value, 16, 30000, job.options.longEdge);
    else if (name == "--out")
      ok = (job.destination = value, !job.destination.empty());
    if (!ok) return false;
  }
  for (; i < argc; ++i) job.items.push_back(PictureItem{Quarlo::View::FileNameOf(argv[i]), argv[i], 0, 0, 0});
  return !job.destination.empty() && !job.items.empty();
}

// A "Name:   123 kB" line of /proc/self/status, in KiB; 0 when missing.
long StatusKib(const char* name) {
  std::ifstream status("/proc/self/status");
  const std::string prefix = std::string(name) + ":";
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, prefix.size(), prefix) == 0)
      return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ConvertJob job;
  if (!ParseArguments(argc, argv, job)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const long startKib = StatusKib("VmRSS");
  Quarlo::View::RunConvertItems(job, nullptr);
  std::fprintf(stderr, "converted %llu failed %llu rss-start-kib %ld peak-kib %ld\n",
               static_cast<unsigned long long>(job.converted.load()),
               static_cast<unsigned long long>(job.failed.load()), startKib, StatusKib("VmHWM"));
  return job.failed.load() == 0 ? 0 : 1;
}
