// The launch timeline: marks go to standard error once each, timed from the instant the harness gave.

#include "core/launch_timeline.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace Quarlo::View {
namespace {

int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

TEST(LaunchTimeline, EachMarkOnceTimedFromTheGivenLaunch) {
  // The harness started the program five seconds ago.
  const int64_t launch = MonotonicNanoseconds() - 5000000000LL;
  setenv("QUARLO_VIEW_TIMELINE", std::to_string(launch).c_str(), 1);
  ::testing::internal::CaptureStderr();
  MarkLaunch(LaunchMark::Main);
  MarkLaunch(LaunchMark::PreviewDecoded);
  MarkLaunch(LaunchMark::Main);
  MarkLaunch(LaunchMark::Count);
  std::istringstream lines(::testing::internal::GetCapturedStderr());
  std::vector<std::string> names;
  for (std::string word, name; lines >> word >> name;) {
    double ms = 0;
    lines >> ms;
    EXPECT_EQ(word, "timeline");
    EXPECT_GE(ms, 5000.0) << name;
    EXPECT_LT(ms, 60000.0) << name;
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"main", "preview-decoded"}));
}

}  // namespace
}  // namespace Quarlo::View
