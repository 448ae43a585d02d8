/*
 * Runs a UsageClient against a local HttpReceiver to check when and how batches are posted. Start
 * queues an app_start event, and the sender thread posts it at its first wake. Report adds checked
 * feature names to a queue, which the sender posts in batches of up to 25, either as soon as a
 * full batch is waiting or at the next wake. Flush posts what is left and ends further sending.
 * The tests also cover the 200-event queue cap, bad names, and refused or silent servers, and none
 * of these may print anything.
 */
#include "usage/usage_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/http_receiver.h"
#include "support/usage_bodies.h"
#include "usage/request_body.h"

namespace {

using Quarlo::Test::FeaturesIn;
using namespace Quarlo::Usage;
using namespace std::chrono_literals;
using Quarlo::Test::HttpReceiver;
using Quarlo::Test::ReceivedRequest;
using Clock = std::chrono::steady_clock;

constexpr const char* kCollectTarget =
    "/mp/collect?measurement_id=G-TEST000000&api_secret=abcdefghij_klmnopqrstu";

// Evaluated during static initialisation, so ClearProxyEnvironment runs before main and ahead of
// every test that starts a client; the bool itself is never read.
const bool kNoProxies = (Quarlo::Test::ClearProxyEnvironment(), true);

ClientFacts Facts() {
  ClientFacts facts;
  facts.clientId = "00112233445566778899aabbccddeeff";
  facts.sessionId = "1700000000";
  facts.program = "QuarloView";
  facts.version = "0.1.0";
  facts.language = "ko-kr";
  facts.osVersion = "12";
  return facts;
}

UsageClientOptions OptionsFor(const std::string& url, std::chrono::milliseconds wake) {
  UsageClientOptions options;
  options.facts = Facts();
  options.requestUrl = url;
  options.wakeInterval = wake;
  return options;
}

std::unique_ptr<UsageClient> StartFor(const HttpReceiver& receiver, std::chrono::milliseconds wake) {
  return UsageClient::Start(OptionsFor(receiver.Url(kCollectTarget), wake));
}

// Counts event objects by occurrences of the {"name": marker. Each search resumes one past the
// last hit, so no hit is counted twice.
size_t EventsIn(const std::string& body) {
  size_t count = 0;
  for (size_t at = body.find(R"({"name":)"); at != std::string::npos; at = body.find(R"({"name":)", at + 1))
    ++count;
  return count;
}

// Numbered("f", 3) gives f0, f1, f2, so every reported name is distinct and its place in a batch
// can be checked.
std::vector<std::string> Numbered(std::string_view prefix, size_t count) {
  std::vector<std::string> names;
  for (size_t index = 0; index < count; ++index) names.push_back(std::string(prefix) + std::to_string(index));
  return names;
}

class UsageClientTest : public ::testing::Test {
 protected:
  // Because the ASSERT is in SetUp, a receiver that could not listen stops the test before any
  // client is started.
  void SetUp() override { ASSERT_TRUE(receiver_.Listening()); }
  HttpReceiver receiver_;
};

TEST_F(UsageClientTest, StartBatchIsPostedAtTheFirstWakeAsJsonFromQuarloSdk) {
  const auto client = StartFor(receiver_, 200ms);
  ASSERT_NE(client, nullptr);
  ASSERT_TRUE(receiver_.WaitForRequests(1, 5s));
  const ReceivedRequest request = receiver_.Requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, kCollectTarget);
  EXPECT_EQ(request.Header("user-agent"), "QuarloSDK");
  EXPECT_EQ(request.Header("content-type"), "application/json");
  const std::vector<UsageEvent> start = {{"app_start", ""}};
  // The posted body must equal RequestBody built from the same facts with only app_start, which
  // ties the client to request_body's format.
  EXPECT_EQ(request.body, RequestBody(Facts(), start));

  // Wakes with nothing queued post nothing, nor does a flush with nothing left.
  std::this_thread::sleep_for(700ms);
  client->Flush(1500ms);
  EXPECT_EQ(receiver_.Requests().size(), 1u);
}

// With a 2 s wake, 30 reports give a batch of the first 25 almost at once, then the remaining 5 in
// a third request, all in report order.
TEST_F(UsageClientTest, ThirtyReportsGiveAFullBatchAtOnceThenTheRest) {
  const auto client = StartFor(receiver_, 2000ms);
  ASSERT_TRUE(receiver_.WaitForRequests(1, 5s));
  const Clock::time_point reported = Clock::now();
  const std::vector<std::string> features = Numbered("feature_", 30);
  for (const std::string& feature : features) client->Report(feature);
  // The 25th event wakes the sender long before its two seconds are up.
  ASSERT_TRUE(receiver_.WaitForRequests(2, 5s));
  EXPECT_LT(Clock::now() - reported, 1000ms);
  ASSERT_TRUE(receiver_.WaitForRequests(3, 5s));
  const std::vector<ReceivedRequest> requests = receiver_.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(EventsIn(requests[1].body), 25u);
  // A full batch is larger than what libcurl sends without first asking for "100 Continue".
  EXPECT_EQ(requests[1].Header("expect"), "");
  EXPECT_EQ(FeaturesIn(requests[1].body), std::vector(features.begin(), features.begin() + 25));
  EXPECT_EQ(FeaturesIn(requests[2].body), std::vector(features.begin() + 25, features.end()));
}

TEST_F(UsageClientTest, APartBatchWaitsForTheNextWake) {
  const auto client = StartFor(receiver_, 2000ms);
  ASSERT_TRUE(receiver_.WaitForRequests(1, 5s));
  const Clock::time_point reported = Clock::now();
  for (const std::string& feature : Numbered("feature_", 5)) client->Report(feature);
  // No second request may arrive within 1 s of the five reports. It must still arrive within 2.5 s
  // of them, at the wake that follows the 2 s interval.
  EXPECT_FALSE(receiver_.WaitForRequests(2, 1000ms));
  ASSERT_TRUE(receiver_.WaitForRequests(2, 3s));
  EXPECT_LT(Clock::now() - reported, 2500ms);
  EXPECT_EQ(FeaturesIn(receiver_.Requests()[1].body), Numbered("feature_", 5));
}

TEST(UsageClientQueue, KeepsAtMost200EventsAndPostsThemIn25s) {
  // The receiver holds its answer, so the sender stays inside the start-batch request while all
  // 250 reports arrive. Only the first 200 are kept, and after the release they go out as 8
  // batches of 25, which makes 9 requests counting the start batch.
  HttpReceiver receiver(HttpReceiver::Answer::WhenReleased);
  ASSERT_TRUE(receiver.Listening());
  const auto client = StartFor(receiver, 100ms);
  // While the start batch waits for its answer, reports pile up in the queue.
  ASSERT_TRUE(receiver.WaitForRequests(1, 5s));
  const std::vector<std::string> features = Numbered("f", 250);
  for (const std::string& feature : features) client->Report(feature);
  receiver.Release();
  ASSERT_TRUE(receiver.WaitForRequests(9, 10s));
  // The flush adds nothing, so the count staying at 9 shows that no event beyond the first 200 was
  // kept.
  client->Flush(1500ms);
  const std::vector<ReceivedRequest> requests = receiver.Requests();
  ASSERT_EQ(requests.size(), 9u);
  std::vector<std::string> sent;
  for (size_t index = 1; index < requests.size(); ++index) {
    EXPECT_EQ(EventsIn(requests[index].body), 25u) << index;
    for (std::string& feature : FeaturesIn(requests[index].body)) sent.push_back(std::move(feature));
  }
  EXPECT_EQ(sent, std::vector(features.begin(), features.begin() + 200));
}

// kWakeInterval comes from the client header. The reported about and the queued app_start go out
// together in one request when flushed, so the body holds 2 events.
TEST_F(UsageClientTest, FlushPostsWhatIsQueuedAndLaterReportsAreDropped) {
  const auto client = StartFor(receiver_, kWakeInterval);
  client->Report("about");
  const Clock::time_point flushed = Clock::now();
  client->Flush(1500ms);
  EXPECT_LT(Clock::now() - flushed, 1000ms) << "the flush waited for its time-out, not for the sender";
  ASSERT_EQ(receiver_.Requests().size(), 1u);
  EXPECT_EQ(EventsIn(receiver_.Requests()[0].body), 2u);
  EXPECT_EQ(FeaturesIn(receiver_.Requests()[0].body), std::vector<std::string>{"about"});

  // Once flushed, the client posts nothing more: the exit report and a second flush send no
  // further request.
  client->Report("exit");
  client->Flush(1500ms);
  EXPECT_FALSE(receiver_.WaitForRequests(2, 300ms));
}

TEST_F(UsageClientTest, BadNamesAreDroppedAndNoPathReachesABody) {
  const auto client = StartFor(receiver_, kWakeInterval);
  const std::string bad[] = {"/home/kim/Pictures/holiday.jpg",
                             "holiday.jpg",
                             "C:\\photos",
                             "RotateLeft",
                             "rotate-left",
                             "rotate left",
                             std::string(41, 'x'),
                             "",
                             "a\tb",
                             "사진"};
  for (const std::string& name : bad) client->Report(name);
  client->Report("rotate_left");
  client->Flush(1500ms);
  const std::vector<ReceivedRequest> requests = receiver_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& body = requests[0].body;
  EXPECT_EQ(FeaturesIn(body), std::vector<std::string>{"rotate_left"});
  // These fragments of the bad names must not appear anywhere in the body, not merely among the
  // features.
  for (const char* part : {"/", "\\", "jpg", "holiday", "Pictures", "RotateLeft", "xxxxxxxxxx"}) {
    EXPECT_EQ(body.find(part), std::string::npos) << part << " in " << body;
  }
}

TEST(UsageClientFailures, ARefusedConnectionLosesTheEventsQuietly) {
  const uint16_t port = Quarlo::Test::RefusingPort();
  // A port of 0 stops the test, because then no refusing port was found.
  ASSERT_NE(port, 0);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const auto client = UsageClient::Start(
      OptionsFor("http://127.0.0.1:" + std::to_string(port) + kCollectTarget, kWakeInterval));
  client->Report("open");
  const Clock::time_point flushed = Clock::now();
  client->Flush(1500ms);
  const auto waited = Clock::now() - flushed;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The flush must return well before its 1500 ms limit, which shows the sender ends at once on a
  // refusal instead of waiting.
  EXPECT_LT(waited, 1000ms) << "the sender did not finish after the refusal";
}

// The receiver answers normally. Whatever it answers, neither stdout nor stderr may receive
// output, and the start batch is the only request.
TEST(UsageClientFailures, AnAnswerIsNeverPrinted) {
  HttpReceiver receiver;
  ASSERT_TRUE(receiver.Listening());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const auto client = StartFor(receiver, kWakeInterval);
  client->Flush(1500ms);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(receiver.Requests().size(), 1u);
}

// A server that takes the request and never answers holds the flush for its timeout; then the request is
// abandoned and the sender is over when the flush returns, so nothing of it outlives the flush (the
// client's end has nothing left to wait for, though the server still holds the connection).
TEST(UsageClientFailures, AServerThatNeverAnswersHoldsTheFlushForItsTimeoutThenIsAbandoned) {
  HttpReceiver receiver(HttpReceiver::Answer::WhenReleased);
  ASSERT_TRUE(receiver.Listening());
  auto client = StartFor(receiver, kWakeInterval);
  client->Report("settings");
  const Clock::time_point flushed = Clock::now();
  client->Flush(1500ms);
  const auto waited = Clock::now() - flushed;
  // The flush must use its whole 1500 ms, less 50 ms of timer slack, and must not take 2800 ms or
  // more.
  EXPECT_GE(waited, 1450ms);
  EXPECT_LT(waited, 2800ms);
  EXPECT_EQ(receiver.Requests().size(), 1u);
  const Clock::time_point ending = Clock::now();
  // Destroying the client must not wait on the sender, which shows the request was already
  // abandoned when the flush returned.
  client.reset();
  EXPECT_LT(Clock::now() - ending, 200ms) << "the sender was still inside its request after the flush";
  // Release lets the receiver answer the connection it still holds.
  receiver.Release();
}

}  // namespace
