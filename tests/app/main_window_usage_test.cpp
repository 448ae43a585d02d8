// The viewer's command dispatcher reports each command to the usage client before running it, except
// paging and the zoom steps. A program of its own: the usage client lives once per process.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/viewer_fixture.h"
#include "platform/registry/hive.h"
#include "support/http_receiver.h"
#include "support/usage_bodies.h"
#include "usage/usage_stats.h"

namespace {

using Quarlo::Test::FeaturesIn;

TEST_F(MainWindowTest, CommandsAreReportedBeforeTheyRunExceptPagingAndZoomSteps) {
  Quarlo::Test::ClearProxyEnvironment();
  unsetenv(Quarlo::Usage::kNoUsageStatsSwitch);
  Quarlo::Test::HttpReceiver receiver;
  ASSERT_TRUE(receiver.Listening());
  Quarlo::Platform::Hive hive(Home().At("usage/registry.txt"));
  Quarlo::Usage::UsageStart start;
  start.program = "QuarloView";
  start.version = "0.1.0";
  start.keyPath = "Software\\QuarloTest";
  start.deployment = {"G-TEST000000", "abcdefghij_klmnopqrstu", receiver.Url("/mp/collect")};
  Quarlo::Usage::StartUsageStats(hive, start);

  // Nothing is open: the commands still count, whether or not they can do anything.
  Start();
  for (const CommandId id : {CommandId::Next, CommandId::ZoomIn, CommandId::RightToLeft, CommandId::Last,
                             CommandId::ZoomOut, CommandId::ShowList, CommandId::Back10, CommandId::GoTo}) {
    viewer->RunCommand(id);
  }
  Quarlo::Usage::FlushUsageStats(Quarlo::Usage::kUsageFlushTimeout);

  const std::vector<Quarlo::Test::ReceivedRequest> requests = receiver.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(FeaturesIn(requests[0].body), (std::vector<std::string>{"right_to_left", "show_list", "go_to"}));
}

}  // namespace
