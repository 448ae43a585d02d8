/*
 * Tests PostHttp against an HttpReceiver on the loopback address. They check that the body and
 * headers arrive and that the answer is kept. They also check that a refused port or a non-HTTP
 * scheme fails, and that a request ends on its step timeout or soon after another thread sets its
 * abandon flag.
 */
#include "platform/net/http_post.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/http_receiver.h"

namespace {

using namespace Quarlo::Platform;
using namespace std::chrono_literals;
using Quarlo::Test::HttpReceiver;
using Clock = std::chrono::steady_clock;

// The comma expression runs ClearProxyEnvironment once, during static initialization, before any
// test runs. The bool exists only to carry that call.
const bool kNoProxies = (Quarlo::Test::ClearProxyEnvironment(), true);

// A complete baseline request; each test overrides only the body, the timeout or the abandon flag
// it needs.
HttpPost PostTo(std::string url) {
  HttpPost post;
  post.url = std::move(url);
  post.userAgent = "QuarloSDK";
  post.contentType = "application/json";
  post.body = R"({"a":"b"})";
  return post;
}

// A 3000-byte body must arrive whole in one request, with the target's query intact and no Expect
// header at all.
TEST(PostHttp, SendsTheBodyWithItsHeadersAndKeepsTheAnswer) {
  HttpReceiver receiver;
  ASSERT_TRUE(receiver.Listening());
  HttpPost post = PostTo(receiver.Url("/collect?x=1"));
  post.body = std::string(3000, 'z');
  const HttpPostResult result = PostHttp(post);
  EXPECT_EQ(result.status, HttpPostStatus::Ok) << result.detail;
  EXPECT_EQ(result.httpStatus, 200);
  EXPECT_EQ(result.response, HttpReceiver::kResponseBody);
  ASSERT_EQ(receiver.Requests().size(), 1u);
  const auto request = receiver.Requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/collect?x=1");
  EXPECT_EQ(request.Header("user-agent"), "QuarloSDK");
  EXPECT_EQ(request.Header("content-type"), "application/json");
  EXPECT_EQ(request.Header("expect"), "");
  EXPECT_EQ(request.body, post.body);
}

// RefusingPort yields 0 when it found no port to use, hence the ASSERT before building the URL.
TEST(PostHttp, ARefusedConnectionFails) {
  const uint16_t port = Quarlo::Test::RefusingPort();
  ASSERT_NE(port, 0);
  const HttpPostResult result = PostHttp(PostTo("http://127.0.0.1:" + std::to_string(port) + "/"));
  EXPECT_EQ(result.status, HttpPostStatus::Failed);
  EXPECT_FALSE(result.detail.empty());
}

// A file: URL must fail without reading anything back into the response.
TEST(PostHttp, OnlyHttpAndHttpsAreSpoken) {
  const HttpPostResult result = PostHttp(PostTo("file:///etc/os-release"));
  EXPECT_EQ(result.status, HttpPostStatus::Failed);
  EXPECT_TRUE(result.response.empty());
}

// The receiver never answers, so only the one-second step timeout can end the request. The 900 to
// 3000 ms window allows for scheduling, and the request still reached the receiver exactly once.
TEST(PostHttp, AnAnswerThatNeverComesEndsTheRequestAfterItsStepTime) {
  HttpReceiver receiver(HttpReceiver::Answer::WhenReleased);
  ASSERT_TRUE(receiver.Listening());
  HttpPost post = PostTo(receiver.Url("/"));
  post.stepTimeout = 1000ms;
  const Clock::time_point started = Clock::now();
  const HttpPostResult result = PostHttp(post);
  const auto took = Clock::now() - started;
  EXPECT_EQ(result.status, HttpPostStatus::Failed);
  EXPECT_GE(took, 900ms);
  EXPECT_LT(took, 3000ms);
  EXPECT_EQ(receiver.Requests().size(), 1u);
}

// The usage client's flush at exit: a request another thread abandons ends within about a second, long
// before its own step time.
TEST(PostHttp, AnAbandonedRequestEndsAtTheNextProgressCheck) {
  // The step timeout is 10 s, and the flag is set from another thread after 300 ms. Finishing
  // between 250 and 2000 ms shows the request ended after the flag was set, not on its timeout.
  // The thread is joined before the checks so that it cannot outlive abandon.
  HttpReceiver receiver(HttpReceiver::Answer::WhenReleased);
  ASSERT_TRUE(receiver.Listening());
  std::atomic<bool> abandon{false};
  HttpPost post = PostTo(receiver.Url("/"));
  post.stepTimeout = 10000ms;
  post.abandon = &abandon;
  const Clock::time_point started = Clock::now();
  std::thread abandoning([&abandon] {
    std::this_thread::sleep_for(300ms);
    abandon = true;
  });
  const HttpPostResult result = PostHttp(post);
  const auto took = Clock::now() - started;
  abandoning.join();
  EXPECT_EQ(result.status, HttpPostStatus::Failed);
  EXPECT_GE(took, 250ms);
  EXPECT_LT(took, 2000ms);
}

}  // namespace
