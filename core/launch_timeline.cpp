// Launch marks on standard error, each once; see launch_timeline.h.

#include "core/launch_timeline.h"

#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Quarlo::View {
namespace {

// One name per LaunchMark, in the enum's order, because MarkLaunch picks the name by the mark's
// numeric value.
constexpr std::array<const char*, static_cast<size_t>(LaunchMark::Count)> kNames = {"main",
                                                                                    "settings-loaded",
                                                                                    "listed",
                                                                                    "preview-decode-start",
                                                                                    "preview-decoded",
                                                                                    "full-decode-start",
                                                                                    "full-decoded",
                                                                                    "display-open",
                                                                                    "window-created",
                                                                                    "window-shown",
                                                                                    "first-paint",
                                                                                    "preview-painted",
                                                                                    "full-picture-painted"};

int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Read once, on the first mark.
struct Timeline {
  // Built on the first mark, so the environment is read once per process.
  Timeline() {
    const char* value = std::getenv("QUARLO_VIEW_TIMELINE");
    // Timing is on for any non-empty value, even one that is not a number.
    on = value != nullptr && *value != '\0';
    char* end = nullptr;
    const long long given = on ? std::strtoll(value, &end, 10) : 0;
    // The given origin is used only when the whole value parses as base-10 and exceeds 1. For
    // example "123456789" is used, while "12ms", "1" or "0" fall back to now, which makes the
    // first mark read about 0.0.
    origin = on && end != value && *end == '\0' && given > 1 ? given : MonotonicNanoseconds();
  }

  bool on = false;
  int64_t origin = 0;
  // One flag per mark, all starting false; the exchange in MarkLaunch flips a flag to true, so
  // each mark prints at most once, even when threads race on it.
  std::array<std::atomic<bool>, static_cast<size_t>(LaunchMark::Count)> done{};
};

Timeline& TheTimeline() {
  // A function-local static, so its construction is thread-safe and happens on the first call from
  // any thread.
  static Timeline timeline;
  return timeline;
}

}  // namespace

void MarkLaunch(LaunchMark mark) {
  Timeline& timeline = TheTimeline();
  if (!timeline.on) return;
  const auto index = static_cast<size_t>(mark);
  // exchange returns the earlier value, so only the first call for a mark sees false and goes on;
  // relaxed order suffices because the flag guards nothing but itself.
  if (index >= kNames.size() || timeline.done[index].exchange(true, std::memory_order_relaxed)) return;
  // For example, an origin of 1,000,000,000 ns and a current time of 1,012,345,678 ns give 12.3
  // ms.
  const double ms = static_cast<double>(MonotonicNanoseconds() - timeline.origin) / 1e6;
  char line[96];
  // A negative length means formatting failed, and then nothing is written.
  const int length = std::snprintf(line, sizeof line, "timeline %s %.1f\n", kNames[index], ms);
  // One write per line, so marks from the loader thread never interleave with the interface thread's.
  if (length > 0) static_cast<void>(write(STDERR_FILENO, line, static_cast<size_t>(length)));
}

}  // namespace Quarlo::View
