/*
 * Report appends to queue_ under lock_. RunSender sleeps on wake_ until the interval passes, a
 * full batch is queued or stopping_ is set, then swaps out the whole queue and posts it outside
 * the lock. Flush sets stopping_, waits on finished_ for done_ and joins the sender. The
 * destructor does the same with no time limit.
 */
#include "usage/usage_client.h"

#include <algorithm>
#include <span>
#include <system_error>

#include "platform/net/http_post.h"
#include "usage/feature_names.h"

namespace Quarlo::Usage {

std::unique_ptr<UsageClient> UsageClient::Start(UsageClientOptions options) {
  std::unique_ptr<UsageClient> client(new UsageClient(std::move(options)));
  try {
    // The thread is started only after construction has finished. A std::system_error drops the
    // client, whose destructor then has nothing to join.
    client->sender_ = std::thread(&UsageClient::RunSender, client.get());
  } catch (const std::system_error&) {
    return nullptr;
  }
  return client;
}

UsageClient::UsageClient(UsageClientOptions options) : options_(std::move(options)) {
  // Queued first, so app_start leads the first batch.
  queue_.push_back({std::string(kAppStartEvent), {}});
}

UsageClient::~UsageClient() {
  {
    std::lock_guard hold(lock_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (sender_.joinable()) sender_.join();
}

void UsageClient::Report(std::string_view feature) {
  if (!IsFeatureName(feature)) return;
  std::lock_guard hold(lock_);
  if (stopping_ || queue_.size() >= kMaxQueuedEvents) return;
  queue_.push_back({std::string(kFeatureUseEvent), std::string(feature)});
  // A smaller queue waits for the wake interval.
  if (queue_.size() >= kEventsPerRequest) wake_.notify_one();
}

void UsageClient::Flush(std::chrono::milliseconds timeout) {
  {
    std::unique_lock hold(lock_);
    stopping_ = true;
    wake_.notify_one();
    const bool posted = finished_.wait_for(hold, timeout, [this] { return done_; });
    // A second flush returns here after waiting; only the first one joins.
    if (joined_) return;
    joined_ = true;
    // A network that hangs loses the last batch: the request ends at libcurl's next progress check.
    if (!posted) abandon_ = true;
  }
  // The join happens outside the lock, because the sender needs the lock to set done_.
  sender_.join();
}

void UsageClient::RunSender() {
  bool stopping = false;
  while (!stopping) {
    std::vector<UsageEvent> taken;
    {
      std::unique_lock hold(lock_);
      const auto deadline = std::chrono::steady_clock::now() + options_.wakeInterval;
      // The deadline is renewed each round.
      wake_.wait_until(hold, deadline, [this] { return stopping_ || queue_.size() >= kEventsPerRequest; });
      taken.swap(queue_);
      stopping = stopping_;
    }
    // Posting outside the lock means Report never waits on the network.
    PostInBatches(taken);
  }
  std::lock_guard hold(lock_);
  done_ = true;
  finished_.notify_all();
}

void UsageClient::PostInBatches(const std::vector<UsageEvent>& events) const {
  const std::span<const UsageEvent> all(events);
  // Sixty events go out as 25, 25 and 10. abandon_ is checked before each batch, so an abandoned
  // flush starts no further request.
  for (size_t start = 0; start < all.size() && !abandon_; start += kEventsPerRequest) {
    const std::span<const UsageEvent> batch =
        all.subspan(start, std::min(kEventsPerRequest, all.size() - start));
    Platform::HttpPost post;
    post.url = options_.requestUrl;
    post.userAgent = kUserAgent;
    post.contentType = "application/json";
    post.body = RequestBody(options_.facts, batch);
    post.stepTimeout = kRequestStepTimeout;
    post.abandon = &abandon_;
    // A failed post loses its batch: usage is worth less than any retry would cost.
    Platform::PostHttp(post);
  }
}

}  // namespace Quarlo::Usage
