#include "platform/net/http_post.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace Quarlo::Platform {

namespace {

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// libcurl's global set-up, done once by the first request rather than at start, so that a process
// that never posts never touches the library.
bool CurlReady() {
  static std::once_flag once;
  static CURLcode result = CURLE_FAILED_INIT;
  std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  return result == CURLE_OK;
}

size_t KeepResponseStart(char* data, size_t size, size_t count, void* target) {
  auto& response = *static_cast<std::string*>(target);
  const size_t bytes = size * count;
  const size_t room = kMaxResponseBytes - std::min(response.size(), kMaxResponseBytes);
  response.append(data, std::min(bytes, room));
  return bytes;
}

// The headers of the request; "Expect:" keeps libcurl from holding a larger body back for a
// "100 Continue" that many receivers never send.
HeaderList HeadersOf(const HttpPost& request) {
  curl_slist* list = nullptr;
  for (const std::string& header : {"Content-Type: " + request.contentType, std::string("Expect:")}) {
    curl_slist* longer = curl_slist_append(list, header.c_str());
    if (longer == nullptr) {
      curl_slist_free_all(list);
      return nullptr;
    }
    list = longer;
  }
  return HeaderList(list);
}

// Tracks when bytes last moved, so that a send or a receive that stalls for a step ends the request.
// Before the first byte moves, the connection's own time-out rules.
struct StallWatch {
  std::chrono::milliseconds step;
  curl_off_t moved = 0;
  std::chrono::steady_clock::time_point lastMove{};
};

int EndWhenStalled(void* target, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
  auto& watch = *static_cast<StallWatch*>(target);
  const auto now = std::chrono::steady_clock::now();
  if (received + sent != watch.moved) {
    watch.moved = received + sent;
    watch.lastMove = now;
    return 0;
  }
  return watch.moved > 0 && now - watch.lastMove > watch.step ? 1 : 0;
}

// Resolution and connection get one step each; sending and receiving end when no byte moves for a
// step; the whole request never takes longer than its four steps together.
void SetTimeouts(CURL* handle, StallWatch& watch) {
  const long stepMs = static_cast<long>(watch.step.count());
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, 2 * stepMs);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, 4 * stepMs);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, EndWhenStalled);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &watch);
}

HttpPostResult Failure(HttpPostStatus status, std::string detail) {
  HttpPostResult result;
  result.status = status;
  result.detail = std::move(detail);
  return result;
}

}  // namespace

HttpPostResult PostHttp(const HttpPost& request) {
  if (!CurlReady()) return Failure(HttpPostStatus::CannotStart, "libcurl could not be initialised");
  EasyHandle handle(curl_easy_init());
  HeaderList headers = HeadersOf(request);
  if (!handle || !headers) return Failure(HttpPostStatus::CannotStart, "out of memory");

  HttpPostResult result;
  CURL* easy = handle.get();
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  // Signals would reach other threads of the program; the threaded resolver needs none.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, request.userAgent.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(easy, CURLOPT_POST, 1L);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, KeepResponseStart);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &result.response);
  StallWatch watch{request.stepTimeout};
  SetTimeouts(easy, watch);

  const CURLcode code = curl_easy_perform(easy);
  if (code != CURLE_OK) return Failure(HttpPostStatus::Failed, curl_easy_strerror(code));
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.httpStatus);
  result.status = HttpPostStatus::Ok;
  return result;
}

}  // namespace Quarlo::Platform
