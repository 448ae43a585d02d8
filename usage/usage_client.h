#pragma once
// The usage client: a queue of events and one sender thread that posts them in batches. Reports are a
// short locked append from any thread; the sender wakes every wake interval, or at once when a full
// batch is waiting, takes the whole queue and posts it; nothing is retried or kept when a post fails.
// A flush asks the sender to post what is left and end, and waits for it only so long, so that a
// network that hangs cannot hold the program's exit; then it abandons the request under way and takes the
// sender back, so that the process never runs its exit handlers (the TLS library's among them) while the
// sender is still inside libcurl.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "usage/request_body.h"

namespace Quarlo::Usage {

// Events waiting beyond this many are dropped, so that a client that cannot send never grows.
inline constexpr size_t kMaxQueuedEvents = 200;
// The most events the collector takes in one request; a full batch wakes the sender at once.
inline constexpr size_t kEventsPerRequest = 25;
inline constexpr std::chrono::milliseconds kWakeInterval{10000};
// Each step of a request (resolution, connection, sending, receiving) may take this long.
inline constexpr std::chrono::milliseconds kRequestStepTimeout{5000};
inline constexpr std::string_view kUserAgent = "QuarloSDK";

struct UsageClientOptions {
  ClientFacts facts;
  std::string requestUrl;  // where batches are posted: the collection URL with its query
  std::chrono::milliseconds wakeInterval = kWakeInterval;
};

class UsageClient {
 public:
  // Queues the app_start event and starts the sender thread; null when the thread cannot be started.
  static std::unique_ptr<UsageClient> Start(UsageClientOptions options);
  // Stops the sender and waits for it, however long its last request takes. The program's client is
  // never destroyed (its exit is bounded by Flush instead); short-lived clients in tests are.
  ~UsageClient();
  UsageClient(const UsageClient&) = delete;
  UsageClient& operator=(const UsageClient&) = delete;

  // Queues a feature_use event; a name IsFeatureName refuses, a full queue or a flush already asked
  // for drop it. Callers: ReportFeature, from any thread.
  void Report(std::string_view feature);
  // Asks the sender to post what is queued and end, and waits until it has or timeout has passed; a request
  // still under way then is abandoned, which ends it within about a second. Returns once the sender's
  // thread is over. Callers: FlushUsageStats at exit.
  void Flush(std::chrono::milliseconds timeout);

 private:
  explicit UsageClient(UsageClientOptions options);
  void RunSender();
  void PostInBatches(const std::vector<UsageEvent>& events) const;

  const UsageClientOptions options_;
  std::mutex lock_;  // guards the queue and the two flags
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::vector<UsageEvent> queue_;
  bool stopping_ = false;             // set by Flush: no more events are queued
  bool done_ = false;                 // set by the sender when it has posted the last batch
  bool joined_ = false;               // set by the flush that takes the sender back
  std::atomic<bool> abandon_{false};  // set by a flush that gave up waiting: requests end, no more start
  std::thread sender_;
};

}  // namespace Quarlo::Usage
