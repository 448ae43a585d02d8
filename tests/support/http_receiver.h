#pragma once
// A small HTTP server on 127.0.0.1 (and no other address) for tests of code that posts: it takes one
// connection at a time, records each request (method, target, headers, body) and answers it, or holds
// its answer until released or for ever. Every wait is bounded, and the server stops with the object.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Quarlo::Test {

struct ReceivedRequest {
  std::string method;
  std::string target;                          // the path and query, as sent
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;

  // The header's value, or empty when it was not sent.
  std::string Header(std::string_view lowerCaseName) const;
};

class HttpReceiver {
 public:
  enum class Answer {
    AtOnce,       // "200 OK" with a short JSON body, then the connection is closed
    WhenReleased  // the connection stays open without a byte until Release (or the end)
  };

  explicit HttpReceiver(Answer answer = Answer::AtOnce);
  ~HttpReceiver();
  HttpReceiver(const HttpReceiver&) = delete;
  HttpReceiver& operator=(const HttpReceiver&) = delete;

  // False when the socket could not be set up; the test cannot go on then.
  bool Listening() const { return listener_ >= 0; }
  uint16_t Port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by path.
  std::string Url(std::string_view path) const;

  // Waits until at least count requests have been received completely, at most timeout.
  bool WaitForRequests(size_t count, std::chrono::milliseconds timeout);
  std::vector<ReceivedRequest> Requests() const;
  // Answers the held request, and every later one at once.
  void Release();

  // What the server answers with.
  static constexpr std::string_view kResponseBody = R"({"validationMessages":[]})";

 private:
  void Serve();
  void Handle(int connection);
  bool WaitUntilReleased();

  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  uint16_t port_ = 0;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::vector<ReceivedRequest> requests_;
  bool released_ = false;
  bool stopping_ = false;
  std::thread server_;
};

// A TCP port on 127.0.0.1 that refuses connections: bound once and closed again.
uint16_t RefusingPort();

// Unsets the proxy variables HTTP clients follow, so that requests to the receiver go straight to it.
// Call it before any thread of the test runs: the environment is not safe to change while one reads it.
void ClearProxyEnvironment();

}  // namespace Quarlo::Test
