/*
 * Runs a single-threaded HTTP listener on a system-chosen loopback port for a test's client to
 * call. Each connection is read until its head and Content-Length body have arrived, recorded as a
 * ReceivedRequest, and answered with the fixed JSON kResponseBody. Unless the receiver is built
 * with Answer::AtOnce, each answer waits for Release, so a test can inspect a request while the
 * client is still waiting. WaitForRequests blocks on the shared condition variable, and the
 * destructor stops the thread through a pipe that every poll also watches.
 */
#include "support/http_receiver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Quarlo::Test {

namespace {

// How long one request may take to arrive whole; a client that stalls longer is dropped.
constexpr int kReadTimeoutMs = 5000;
// A request of more than 4 MiB in total is dropped unanswered.
constexpr size_t kMaxRequestBytes = size_t{4} << 20;

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Port 0 lets the system choose the port, and getsockname writes the chosen port back into
// address.
int BoundSocket(uint16_t port, sockaddr_in& address) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  socklen_t size = sizeof(address);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Parses the head of a request (up to the empty line) into request; returns the body's length.
size_t ParseHead(std::string_view head, ReceivedRequest& request) {
  size_t contentLength = 0;
  size_t lineStart = 0;
  bool first = true;
  while (lineStart < head.size()) {
    // A head with no CRLF is still one line. The first line splits at spaces: "POST /v1/x
    // HTTP/1.1" gives the method POST and the target /v1/x.
    size_t lineEnd = head.find("\r\n", lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = head.size();
    const std::string_view line = head.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 2;
    if (first) {
      first = false;
      const size_t space = line.find(' ');
      request.method = std::string(line.substr(0, space));
      const std::string_view rest = space == std::string_view::npos ? "" : line.substr(space + 1);
      request.target = std::string(rest.substr(0, rest.find(' ')));
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string name = Lowered(line.substr(0, colon));
    // Names are stored lower-cased, and a repeated header keeps its last value, Content-Length
    // included; a non-numeric length reads as 0.
    request.headers[name] = std::string(Trimmed(line.substr(colon + 1)));
    if (name == "content-length") contentLength = std::strtoull(request.headers[name].c_str(), nullptr, 10);
  }
  return contentLength;
}

}  // namespace

std::string ReceivedRequest::Header(std::string_view lowerCaseName) const {
  const auto found = headers.find(std::string(lowerCaseName));
  return found == headers.end() ? std::string() : found->second;
}

// If binding, listen or pipe2 fails, no server thread starts and the listener stays at -1.
HttpReceiver::HttpReceiver(Answer answer) : released_(answer == Answer::AtOnce) {
  sockaddr_in address{};
  listener_ = BoundSocket(0, address);
  if (listener_ < 0) return;
  if (listen(listener_, 16) != 0 || pipe2(stopPipe_, O_CLOEXEC) != 0) {
    close(listener_);
    listener_ = -1;
    return;
  }
  port_ = ntohs(address.sin_port);
  server_ = std::thread(&HttpReceiver::Serve, this);
}

HttpReceiver::~HttpReceiver() {
  {
    std::lock_guard hold(lock_);
    stopping_ = true;
  }
  // stopping_ frees a handler waiting in WaitUntilReleased, and the pipe byte wakes the polls in
  // Serve and Handle, so join cannot hang on an answer that is being held.
  changed_.notify_all();
  if (stopPipe_[1] >= 0) (void)!write(stopPipe_[1], "x", 1);
  if (server_.joinable()) server_.join();
  for (int fd : {listener_, stopPipe_[0], stopPipe_[1]}) {
    if (fd >= 0) close(fd);
  }
}

std::string HttpReceiver::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

bool HttpReceiver::WaitForRequests(size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock hold(lock_);
  // Counts every request recorded since construction, so a second wait asks for the total (2), not
  // one more.
  return changed_.wait_for(hold, timeout, [&] { return requests_.size() >= count; });
}

std::vector<ReceivedRequest> HttpReceiver::Requests() const {
  std::lock_guard hold(lock_);
  return requests_;
}

void HttpReceiver::Release() {
  {
    std::lock_guard hold(lock_);
    released_ = true;
  }
  changed_.notify_all();
}

bool HttpReceiver::WaitUntilReleased() {
  std::unique_lock hold(lock_);
  changed_.wait(hold, [this] { return released_ || stopping_; });
  return !stopping_;
}

void HttpReceiver::Serve() {
  for (;;) {
    pollfd waits[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    // A failed poll, such as one interrupted by a signal, is retried.
    if (poll(waits, 2, -1) < 0) continue;
    if (waits[1].revents != 0) return;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    // Connections are handled one at a time: while an answer is held, later clients wait in the
    // backlog of 16.
    Handle(connection);
    close(connection);
  }
}

void HttpReceiver::Handle(int connection) {
  std::string bytes;
  ReceivedRequest request;
  size_t headEnd = std::string::npos;
  size_t bodyLength = 0;
  char buffer[8192];
  for (;;) {
    // Done once the head, its four CRLFCRLF bytes and bodyLength more have arrived. A head ending
    // at 100 with Content-Length 5 needs 109 bytes; anything beyond is ignored.
    if (headEnd != std::string::npos && bytes.size() >= headEnd + 4 + bodyLength) break;
    pollfd waits[2] = {{connection, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    // A timeout, a closed peer, a stop or an oversized request drops the connection without
    // recording anything.
    if (poll(waits, 2, kReadTimeoutMs) <= 0 || waits[1].revents != 0) return;
    const ssize_t got = read(connection, buffer, sizeof(buffer));
    if (got <= 0 || bytes.size() + static_cast<size_t>(got) > kMaxRequestBytes) return;
    bytes.append(buffer, static_cast<size_t>(got));
    if (headEnd == std::string::npos && (headEnd = bytes.find("\r\n\r\n")) != std::string::npos) {
      bodyLength = ParseHead(std::string_view(bytes).substr(0, headEnd), request);
    }
  }
  request.body = bytes.substr(headEnd + 4, bodyLength);
  {
    std::lock_guard hold(lock_);
    requests_.push_back(std::move(request));
  }
  changed_.notify_all();
  // The request is recorded before the answer is held, so a test sees it while the client waits;
  // after a stop, nothing is written.
  if (!WaitUntilReleased()) return;
  const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                             std::to_string(kResponseBody.size()) + "\r\nConnection: close\r\n\r\n" +
                             std::string(kResponseBody);
  (void)!write(connection, answer.data(), answer.size());
}

// Binds and closes a loopback socket to get a port that had no listener at that moment; returns 0
// when binding fails.
uint16_t RefusingPort() {
  sockaddr_in address{};
  const int fd = BoundSocket(0, address);
  if (fd < 0) return 0;
  close(fd);
  return ntohs(address.sin_port);
}

// Both spellings are removed so that clients reading these variables contact the loopback receiver
// directly.
void ClearProxyEnvironment() {
  for (const char* name :
       {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    unsetenv(name);
  }
}

}  // namespace Quarlo::Test
