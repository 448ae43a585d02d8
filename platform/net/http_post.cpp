#include "platform/net/http_post.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/shared_library.h"

namespace Quarlo::Platform {

namespace {

// libcurl is loaded by the first request, not linked: with the TLS, Kerberos, LDAP and SSH libraries it
// pulls in, binding it at start would cost every launch several milliseconds, and most runs never post.
struct Curl {
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_setopt) setopt = nullptr;
  decltype(&curl_easy_perform) perform = nullptr;
  decltype(&curl_easy_getinfo) getinfo = nullptr;
  decltype(&curl_easy_strerror) strerror = nullptr;
  decltype(&curl_easy_cleanup) cleanup = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;
};

std::optional<Curl> LoadCurl() {
  void* library = OpenSharedLibrary("libcurl.so.4");
  if (library == nullptr) return std::nullopt;
  Curl curl;
  const bool bound = BindSymbol(library, "curl_global_init", curl.globalInit) &&
                     BindSymbol(library, "curl_easy_init", curl.easyInit) &&
                     BindSymbol(library, "curl_easy_setopt", curl.setopt) &&
                     BindSymbol(library, "curl_easy_perform", curl.perform) &&
                     BindSymbol(library, "curl_easy_getinfo", curl.getinfo) &&
                     BindSymbol(library, "curl_easy_strerror", curl.strerror) &&
                     BindSymbol(library, "curl_easy_cleanup", curl.cleanup) &&
                     BindSymbol(library, "curl_slist_append", curl.slistAppend) &&
                     BindSymbol(library, "curl_slist_free_all", curl.slistFreeAll);
  // Kept loaded for the rest of the run either way: its global state must outlive every handle.
  if (!bound || curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
  return curl;
}

// The loaded library, set up once by the first request; null when it is missing or failed to start.
const Curl* CurlReady() {
  static std::once_flag once;
  static std::optional<Curl> curl;
  std::call_once(once, [] { curl = LoadCurl(); });
  return curl ? &*curl : nullptr;
}

struct EasyDeleter {
  void operator()(CURL* handle) const { CurlReady()->cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { CurlReady()->slistFreeAll(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

size_t KeepResponseStart(char* data, size_t size, size_t count, void* target) {
  auto& response = *static_cast<std::string*>(target);
  const size_t bytes = size * count;
  const size_t room = kMaxResponseBytes - std::min(response.size(), kMaxResponseBytes);
  response.append(data, std::min(bytes, room));
  return bytes;
}

// The headers of the request; "Expect:" keeps libcurl from holding a larger body back for a
// "100 Continue" that many receivers never send.
HeaderList HeadersOf(const Curl& curl, const HttpPost& request) {
  curl_slist* list = nullptr;
  for (const std::string& header : {"Content-Type: " + request.contentType, std::string("Expect:")}) {
    curl_slist* longer = curl.slistAppend(list, header.c_str());
    if (longer == nullptr) {
      curl.slistFreeAll(list);
      return nullptr;
    }
    list = longer;
  }
  return HeaderList(list);
}

// Tracks when bytes last moved, so that a send or a receive that stalls for a step ends the request.
// Before the first byte moves, the connection's own time-out rules. An abandoned request ends at once.
struct StallWatch {
  std::chrono::milliseconds step;
  const std::atomic<bool>* abandon = nullptr;
  curl_off_t moved = 0;
  std::chrono::steady_clock::time_point lastMove{};
};

int EndWhenStalled(void* target, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
  auto& watch = *static_cast<StallWatch*>(target);
  if (watch.abandon != nullptr && watch.abandon->load()) return 1;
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
void SetTimeouts(const Curl& curl, CURL* handle, StallWatch& watch) {
  const long stepMs = static_cast<long>(watch.step.count());
  curl.setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, 2 * stepMs);
  curl.setopt(handle, CURLOPT_TIMEOUT_MS, 4 * stepMs);
  curl.setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl.setopt(handle, CURLOPT_XFERINFOFUNCTION, EndWhenStalled);
  curl.setopt(handle, CURLOPT_XFERINFODATA, &watch);
}

HttpPostResult Failure(HttpPostStatus status, std::string detail) {
  HttpPostResult result;
  result.status = status;
  result.detail = std::move(detail);
  return result;
}

}  // namespace

HttpPostResult PostHttp(const HttpPost& request) {
  const Curl* loaded = CurlReady();
  if (loaded == nullptr)
    return Failure(HttpPostStatus::CannotStart, "libcurl could not be loaded or initialised");
  const Curl& curl = *loaded;
  EasyHandle handle(curl.easyInit());
  HeaderList headers = HeadersOf(curl, request);
  if (!handle || !headers) return Failure(HttpPostStatus::CannotStart, "out of memory");

  HttpPostResult result;
  CURL* easy = handle.get();
  curl.setopt(easy, CURLOPT_URL, request.url.c_str());
  curl.setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  // Signals would reach other threads of the program; the threaded resolver needs none.
  curl.setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl.setopt(easy, CURLOPT_USERAGENT, request.userAgent.c_str());
  curl.setopt(easy, CURLOPT_HTTPHEADER, headers.get());
  curl.setopt(easy, CURLOPT_POST, 1L);
  curl.setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
  curl.setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  curl.setopt(easy, CURLOPT_WRITEFUNCTION, KeepResponseStart);
  curl.setopt(easy, CURLOPT_WRITEDATA, &result.response);
  StallWatch watch{request.stepTimeout, request.abandon};
  SetTimeouts(curl, easy, watch);

  const CURLcode code = curl.perform(easy);
  if (code != CURLE_OK) return Failure(HttpPostStatus::Failed, curl.strerror(code));
  curl.getinfo(easy, CURLINFO_RESPONSE_CODE, &result.httpStatus);
  result.status = HttpPostStatus::Ok;
  return result;
}

}  // namespace Quarlo::Platform
