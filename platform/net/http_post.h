#pragma once
// One HTTP(S) POST of a whole body, for the usage client's sender thread. Each call makes its own
// connection and waits for the answer; a failure only reports itself. Redirects are not followed and
// only http and https are spoken, so the URL the caller gives is the only place the body can go.
// Proxies come from the usual proxy environment variables, as a system proxy would.

#include <atomic>
#include <chrono>
#include <string>

namespace Quarlo::Platform {

// How much of a response is kept; the rest is read and dropped.
inline constexpr size_t kMaxResponseBytes = size_t{64} << 10;

struct HttpPost {
  std::string url;
  std::string userAgent;
  std::string contentType;
  std::string body;
  // The time each step may take: name resolution, connecting, sending and receiving. A step that
  // makes no progress for this long ends the request.
  std::chrono::milliseconds stepTimeout{5000};
  // When another thread sets it, the request ends as Failed at libcurl's next progress check, which comes
  // at least once a second in every step; null: the request runs its course.
  const std::atomic<bool>* abandon = nullptr;
};

enum class HttpPostStatus {
  Ok,           // an answer arrived, whatever its status code
  Failed,       // no answer: resolution, connection, sending or receiving failed or timed out
  CannotStart,  // the HTTP library could not be set up
};

struct HttpPostResult {
  HttpPostStatus status = HttpPostStatus::Failed;
  long httpStatus = 0;   // the answer's status code when Ok
  std::string response;  // the start of the answer's body, at most kMaxResponseBytes
  std::string detail;    // why it failed, in the library's words; empty when Ok
};

// Sends the request and waits for its answer or failure. Callers: the usage client's sender thread.
HttpPostResult PostHttp(const HttpPost& request);

}  // namespace Quarlo::Platform
