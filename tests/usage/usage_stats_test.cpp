#include "usage/usage_stats.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os_release.h"
#include "platform/registry/hive.h"
#include "support/http_receiver.h"
#include "support/temp_folder.h"
#include "support/usage_bodies.h"
#include "usage/client_id.h"

namespace {

using Quarlo::Test::FeaturesIn;
using namespace Quarlo::Usage;
using namespace std::chrono_literals;
using Quarlo::Platform::Hive;
using Quarlo::Test::HttpReceiver;
using Quarlo::Test::ReceivedRequest;
using Clock = std::chrono::steady_clock;

constexpr const char* kKey = "Software\\QuarloTest";
constexpr const char* kStoredId = "fedcba9876543210fedcba9876543210";

const bool kNoProxies = (Quarlo::Test::ClearProxyEnvironment(), true);

UsageStart StartFor(const HttpReceiver& receiver) {
  UsageStart start;
  start.program = "QuarloView";
  start.version = "0.1.0";
  start.keyPath = kKey;
  start.deployment = {"G-TEST000000", "abcdefghij_klmnopqrstu", receiver.Url("/mp/collect")};
  return start;
}

int64_t SessionIn(const std::string& body) {
  static constexpr std::string_view kSession = R"("session_id":")";
  const size_t at = body.find(kSession);
  return at == std::string::npos ? -1 : std::stoll(body.substr(at + kSession.size()));
}

int64_t SecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

TEST(UsageStatsSwitch, SetEvenToNothingItStoresAndSendsNothing) {
  HttpReceiver receiver;
  ASSERT_TRUE(receiver.Listening());
  Quarlo::Test::TempFolder folder;
  const std::string hivePath = folder.At("quarloview/registry.txt");
  Hive hive(hivePath);
  UsageStart start = StartFor(receiver);
  start.wakeInterval = 100ms;
  setenv(kNoUsageStatsSwitch, "", 1);
  StartUsageStats(hive, start);
  unsetenv(kNoUsageStatsSwitch);
  ReportFeature("open");
  ReportCommand("RightToLeft");
  FlushUsageStats(kUsageFlushTimeout);
  EXPECT_FALSE(receiver.WaitForRequests(1, 500ms));
  EXPECT_FALSE(std::filesystem::exists(hivePath)) << "the switch still wrote the hive";
}

TEST(UsageStatsHttps, OnlyHttpsCollectionUrlsAreAccepted) {
  const struct {
    const char* url;
    bool accepted;
  } cases[] = {
      {"https://www.google-analytics.com/mp/collect", true},
      {"HTTPS://collect.example/mp", true},
      {"http://www.google-analytics.com/mp/collect", false},
      {"https:/collect.example", false},
      {"https://", false},
      {"ftp://collect.example", false},
      {" https://collect.example", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSecureCollectUrl(c.url), c.accepted) << c.url;
}

// A deployment that would post in the clear (here to a plain local server) is refused with a line that
// says why, before anything is stored or any thread starts.
TEST(UsageStatsHttps, APlainHttpDeploymentStoresAndSendsNothingAndSaysWhy) {
  HttpReceiver receiver;
  ASSERT_TRUE(receiver.Listening());
  Quarlo::Test::TempFolder folder;
  const std::string hivePath = folder.At("quarloview/registry.txt");
  Hive hive(hivePath);
  UsageStart start = StartFor(receiver);
  start.wakeInterval = 100ms;
  unsetenv(kNoUsageStatsSwitch);
  testing::internal::CaptureStderr();
  StartDeployedUsageStats(hive, start);
  const std::string said = testing::internal::GetCapturedStderr();
  ReportFeature("open");
  FlushUsageStats(kUsageFlushTimeout);
  EXPECT_FALSE(receiver.WaitForRequests(1, 500ms));
  EXPECT_FALSE(std::filesystem::exists(hivePath)) << "a refused deployment still wrote the hive";
  EXPECT_EQ(said, "quarloview: usage statistics are off: the collection URL " + receiver.Url("/mp/collect") +
                      " is not https://\n");
}

TEST(UsageStats, StartsOnceReportsCommandsAndFlushesAtExit) {
  HttpReceiver receiver;
  HttpReceiver second;
  ASSERT_TRUE(receiver.Listening() && second.Listening());
  Quarlo::Test::TempFolder folder;
  Hive hive(folder.At("quarloview/registry.txt"));
  ASSERT_TRUE(hive.Root().Create(kKey).value.Set(kUsageIdValue, std::string(kStoredId)) ==
              Quarlo::Platform::HiveStatus::Ok);
  unsetenv(kNoUsageStatsSwitch);
  setenv("LC_ALL", "ko_KR.UTF-8", 1);

  const int64_t before = SecondsNow();
  StartUsageStats(hive, StartFor(receiver));
  // One client per process: a second start changes nothing.
  StartUsageStats(hive, StartFor(second));
  for (const char* command : {"Next", "ZoomIn", "RightToLeft", "Previous", "ZoomOut", "GoTo"}) {
    ReportCommand(command);
  }
  ReportFeature("Bad-Name");
  ReportFeature("album_copy2");
  FlushUsageStats(kUsageFlushTimeout);
  const int64_t after = SecondsNow();

  const std::vector<ReceivedRequest> requests = receiver.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "/mp/collect?measurement_id=G-TEST000000&api_secret=abcdefghij_klmnopqrstu");
  const std::string& body = requests[0].body;
  const std::string osVersion = Quarlo::Platform::DistributionVersion();
  const std::string device =
      R"({"client_id":"fedcba9876543210fedcba9876543210","device":{"category":"desktop","operating_system":"Linux")" +
      (osVersion.empty() ? std::string() : R"(,"operating_system_version":")" + osVersion + "\"") +
      R"(,"language":"ko-kr"},"events":[{"name":"app_start","params":{"program":"QuarloView","version":"0.1.0",)";
  EXPECT_TRUE(body.starts_with(device)) << body;
  EXPECT_EQ(FeaturesIn(body), (std::vector<std::string>{"right_to_left", "go_to", "album_copy2"}));
  EXPECT_GE(SessionIn(body), before);
  EXPECT_LE(SessionIn(body), after);
  EXPECT_TRUE(second.Requests().empty());
  EXPECT_EQ(hive.Root().Open(kKey).value.GetString(kUsageIdValue).value, kStoredId);
}

// The program's exit: the process ends once the flush gives up on a server that took the request and never
// answers and has abandoned the request, so that no exit handler runs while the sender is inside libcurl.
TEST(UsageStatsExit, AServerThatNeverAnswersDelaysTheExitAtMostTheFlushTime) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  HttpReceiver receiver(HttpReceiver::Answer::WhenReleased);
  ASSERT_TRUE(receiver.Listening());
  Quarlo::Test::TempFolder folder;
  Hive hive(folder.At("quarloview/registry.txt"));
  const Clock::time_point started = Clock::now();
  EXPECT_EXIT(
      {
        StartUsageStats(hive, StartFor(receiver));
        ReportCommand("Settings");
        const Clock::time_point flushed = Clock::now();
        FlushUsageStats(kUsageFlushTimeout);
        const auto waited = Clock::now() - flushed;
        const bool held = receiver.Requests().size() == 1;
        std::filesystem::remove_all(folder.Path());
        std::exit(held && waited >= 1450ms && waited < 2800ms ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  // The child starts afresh and ends once its flush gave up and the request was abandoned (at most about a
  // second). The margin covers the child's start and a sanitizer's work at exit (the thread sanitizer waits
  // a second); a process that waited for its request to end by itself would take its 5-second step.
  EXPECT_LT(Clock::now() - started, kUsageFlushTimeout + 3000ms);
}

}  // namespace
