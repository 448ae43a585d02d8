// The single-instance link on the headless loop: links of one identity in this process (the primary's loop
// runs here while a worker thread sends), raw clients that speak the wire format by hand, and processes
// that die holding the lock or belong to another user.

#include "widget/kit/single_instance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/concurrent_processes.h"
#include "support/headless_window.h"
#include "support/temp_folder.h"
#include "widget/application.h"
#include "widget/detail/instance_channel.h"
#include "widget/detail/instance_frame.h"
#include "widget/detail/instance_names.h"
#include "widget/detail/unique_fd.h"
#include "widget/loop_backend.h"

namespace Quarlo::Widget::Kit {
namespace {

using Detail::UniqueFd;

// Every link in these tests uses this identity, unless a test derives another from it.
constexpr char kIdentity[] = "QuarloUtility.QuarloView.t1";
// Time limit in milliseconds for each Send in these tests.
constexpr int kTimeoutMs = 5000;

// Every test keeps its link files in a runtime folder of its own.
class SingleInstanceTest : public ::testing::Test {
 protected:
  // Pointing XDG_RUNTIME_DIR at the test's own temporary folder, overwriting any inherited value,
  // puts the lock and socket files there, so tests cannot meet each other's links.
  void SetUp() override { setenv("XDG_RUNTIME_DIR", runtime_.Path().c_str(), 1); }

  std::string SocketPath(const std::string& identity = kIdentity) const {
    // value() throws std::bad_optional_access when no paths can be formed for the identity, which
    // fails the test.
    return Detail::InstancePathsFor(identity).value().socket;
  }

  Quarlo::Test::TempFolder runtime_;
};

// Runs the loop here until work, on a worker thread, has finished; returns its result.
bool WhileServing(const std::function<bool()>& work) {
  // The primary serves its socket from the loop, so the loop must run on this thread while the
  // sender blocks on the worker. The empty Post wakes the loop after done is set, so RunUntil
  // checks its condition again instead of staying asleep. result is read only after join.
  std::atomic<bool> done{false};
  bool result = false;
  std::thread worker([&] {
    result = work();
    done = true;
    Application::Instance().Post([] {});
  });
  Application::Instance().RunUntil([&] { return done.load(); });
  worker.join();
  return result;
}

// Dispatches the loop until the condition holds; for conditions that descriptors already ready will bring.
void DispatchUntil(const std::function<bool()>& done) {
  while (!done()) Detail::WaitAndDispatch();
}

bool SendWhileServing(SingleInstance& sender, std::string_view text, std::string_view token = {}) {
  // Sends one message with an optional activation token while the loop here serves it.
  return WhileServing([&] { return sender.Send({std::string(text), std::string(token)}, kTimeoutMs); });
}

// A client that speaks the wire format by hand.
UniqueFd ConnectRaw(const std::string& socketPath) {
  // strncpy copies at most sizeof sun_path − 1 bytes, so the zeroed last byte always ends the
  // path. The connect failure is recorded with EXPECT because this function returns a value.
  UniqueFd client(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(connect(client.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  return client;
}

// Runs the loop until the client has its answer: the byte the receiver sent, or nullopt when it closed the
// connection without one. Gives up (nullopt, with a failure) when neither came within a few seconds.
std::optional<char> AnswerOf(const UniqueFd& client) {
  // The loop marks the socket when it becomes readable, which happens on a reply byte and also on
  // a hang-up. A watchdog thread checks every 5 ms for up to 3 s and then posts an empty task so
  // the loop wakes either way.
  std::atomic<bool> readable{false}, expired{false};
  const uint64_t watch = Detail::WatchReadable(client.Get(), [&] { readable = true; });
  std::thread watchdog([&] {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!readable && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    expired = !readable;
    Application::Instance().Post([] {});
  });
  Application::Instance().RunUntil([&] { return readable || expired; });
  watchdog.join();
  // The watch is removed before the flags it writes to go out of scope.
  Detail::Unwatch(watch);
  EXPECT_FALSE(expired) << "no answer and no hang-up";
  char reply = 0;
  // MSG_DONTWAIT keeps this read from blocking. A return of 0 (closed) or −1 (nothing there) both
  // give nullopt.
  if (recv(client.Get(), &reply, 1, MSG_DONTWAIT) != 1) return std::nullopt;
  return reply;
}

std::string Word(uint32_t value) {
  std::string word(4, '\0');
  // The value is copied in host byte order, the same order the receiver's frames are read in on
  // this machine.
  std::memcpy(word.data(), &value, 4);
  return word;
}

// Eight bytes: the tag word followed by the length word.
std::string Header(uint32_t tag, uint32_t length) { return Word(tag) + Word(length); }

// The first link to take the lock becomes primary, and the second finds it held.
TEST_F(SingleInstanceTest, TheFirstLinkOfAnIdentityIsPrimaryAndLaterOnesAreNot) {
  SingleInstance first(kIdentity);
  SingleInstance second(kIdentity);
  EXPECT_TRUE(first.IsPrimary());
  EXPECT_FALSE(second.IsPrimary());
}

// The texts cover raw UTF-8 bytes, embedded zero bytes, an empty text, a trailing space and a text
// exactly at the limit. Each must arrive unchanged and in order.
TEST_F(SingleInstanceTest, TextsArriveExactlyAsSent) {
  SingleInstance primary(kIdentity);
  std::vector<std::string> received;
  primary.SetOnCommand([&](const InstanceMessage& message) { received.push_back(message.text); });
  SingleInstance sender(kIdentity);
  const std::vector<std::string> texts = {
      "show",  "open:/home/u/Pictures/a b/\xED\x95\x9C.jpg", std::string("a\0b\0", 4), "",
      "quit ", std::string(Detail::kInstanceTextLimit, 'x')};
  for (const std::string& text : texts) {
    EXPECT_TRUE(SendWhileServing(sender, text)) << text.size() << " bytes";
  }
  EXPECT_EQ(received, texts);
}

// A later start launched by the desktop hands on its token, so the running window is raised in its name.
TEST_F(SingleInstanceTest, TheActivationTokenTravelsWithItsText) {
  SingleInstance primary(kIdentity);
  std::vector<InstanceMessage> received;
  primary.SetOnCommand([&](const InstanceMessage& message) { received.push_back(message); });
  SingleInstance sender(kIdentity);
  EXPECT_TRUE(SendWhileServing(sender, "show", "launcher-1234_TIME5678"));
  EXPECT_TRUE(SendWhileServing(sender, "open:/a.jpg", "wl:9f3a"));
  EXPECT_TRUE(SendWhileServing(sender, "show"));
  // Not a token a desktop issues: the request still counts, the token is dropped.
  EXPECT_TRUE(WhileServing([&] {
    // SendInstanceMessage is called directly here, so the token "two words" reaches the receiver,
    // which keeps the request but drops the token.
    return Detail::SendInstanceMessage(SocketPath(), {"show", "two words"}, kTimeoutMs);
  }));
  // A token one byte over the limit makes the whole send fail, so only four of the five messages
  // are received.
  EXPECT_FALSE(SendWhileServing(sender, "show", std::string(Detail::kInstanceTokenLimit + 1, 't')));
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[0].text, "show");
  EXPECT_EQ(received[0].activationToken, "launcher-1234_TIME5678");
  EXPECT_EQ(received[1].text, "open:/a.jpg");
  EXPECT_EQ(received[1].activationToken, "wl:9f3a");
  EXPECT_EQ(received[2].activationToken, "");
  EXPECT_EQ(received[3].text, "show");
  EXPECT_EQ(received[3].activationToken, "");
}

// The text one byte over the limit is refused, and the link still takes the next message, so the
// handler runs only once.
TEST_F(SingleInstanceTest, ATextAboveTheLimitIsRefusedWithoutReachingTheHandler) {
  SingleInstance primary(kIdentity);
  int calls = 0;
  primary.SetOnCommand([&](const InstanceMessage&) { ++calls; });
  SingleInstance sender(kIdentity);
  EXPECT_FALSE(SendWhileServing(sender, std::string(Detail::kInstanceTextLimit + 1, 'x')));
  EXPECT_TRUE(SendWhileServing(sender, "show"));
  EXPECT_EQ(calls, 1);
}

// Before a handler is installed, messages are refused rather than held, so only the later text is
// received.
TEST_F(SingleInstanceTest, MessagesBeforeTheHandlerIsInstalledAreRefused) {
  SingleInstance primary(kIdentity);
  SingleInstance sender(kIdentity);
  EXPECT_FALSE(SendWhileServing(sender, "show"));
  std::string received;
  primary.SetOnCommand([&](const InstanceMessage& message) { received = message.text; });
  EXPECT_TRUE(SendWhileServing(sender, "open:/a.jpg"));
  EXPECT_EQ(received, "open:/a.jpg");
}

TEST_F(SingleInstanceTest, TheHandlerRunsWhileTheSenderWaitsForItsAnswer) {
  SingleInstance primary(kIdentity);
  SingleInstance sender(kIdentity);
  std::atomic<bool> answered{false};
  // Starting at true makes the test fail if the handler never runs. The handler must see answered
  // still false, which means it ran before Send returned on the worker.
  bool answeredDuringHandler = true;
  primary.SetOnCommand([&](const InstanceMessage&) { answeredDuringHandler = answered.load(); });
  EXPECT_TRUE(WhileServing([&] {
    const bool delivered = sender.Send({"show", {}}, kTimeoutMs);
    answered = true;
    return delivered;
  }));
  EXPECT_FALSE(answeredDuringHandler);
}

TEST_F(SingleInstanceTest, DifferentIdentitiesNeverSeeEachOther) {
  // The slash in this identity is escaped in file names (see InstanceFileStem below), so it gets
  // files of its own inside the folder.
  const std::string other = std::string(kIdentity) + "/../t2";
  SingleInstance first(kIdentity);
  SingleInstance second(other);
  EXPECT_TRUE(first.IsPrimary());
  EXPECT_TRUE(second.IsPrimary());
  std::vector<std::string> toFirst, toSecond;
  first.SetOnCommand([&](const InstanceMessage& message) { toFirst.push_back(message.text); });
  second.SetOnCommand([&](const InstanceMessage& message) { toSecond.push_back(message.text); });
  SingleInstance senderToSecond(other);
  EXPECT_TRUE(SendWhileServing(senderToSecond, "show"));
  EXPECT_TRUE(toFirst.empty());
  EXPECT_EQ(toSecond, std::vector<std::string>{"show"});
}

// A client writes the frame by hand, an 8-byte header followed by the four bytes of text, and gets
// the accepted byte back.
TEST_F(SingleInstanceTest, AHandBuiltFrameIsAccepted) {
  SingleInstance primary(kIdentity);
  std::string received;
  primary.SetOnCommand([&](const InstanceMessage& message) { received = message.text; });
  UniqueFd client = ConnectRaw(SocketPath());
  const std::string frame = std::string("ISLQ\x04\0\0\0", 8) + "show";
  // MSG_NOSIGNAL keeps send from raising SIGPIPE if the receiver has already closed.
  ASSERT_EQ(send(client.Get(), frame.data(), frame.size(), MSG_NOSIGNAL), static_cast<ssize_t>(frame.size()));
  EXPECT_EQ(AnswerOf(client), Detail::kInstanceAccepted);
  EXPECT_EQ(received, "show");
}

// Frames whose header alone is bad are refused while the client waits. Frames that stop short need
// the client to end its side before the receiver can see they are incomplete. Either way the
// answer is anything but accepted, and the handler never runs. A normal send afterwards shows the
// link still works.
TEST_F(SingleInstanceTest, MalformedFramesAreRefusedAndReachNoHandler) {
  struct Case {
    const char* name;
    std::string bytes;
    // Whether the client then ends its side; a frame refused on sight is answered while the client waits.
    bool endsItsSide;
  };
  const std::vector<Case> cases = {
      {"wrong tag", Header(0x514C5350, 4) + "show", false},
      {"tag with its bytes swapped", Header(0x49534C51, 4) + "show", false},
      {"length above the limit", Header(Detail::kInstanceTag, Detail::kInstanceTextLimit + 1), false},
      {"largest length", Header(Detail::kInstanceTag, 0xFFFFFFFF), false},
      {"token above the limit",
       Header(Detail::kInstanceTokenTag, 4) + Word(static_cast<uint32_t>(Detail::kInstanceTokenLimit + 1)),
       false},
      {"text shorter than its length", Header(Detail::kInstanceTag, 10) + "show", true},
      {"header cut short", Header(Detail::kInstanceTag, 4).substr(0, 6), true},
      {"three bytes", "ISL", true},
  };
  SingleInstance primary(kIdentity);
  int calls = 0;
  primary.SetOnCommand([&](const InstanceMessage&) { ++calls; });
  for (const Case& c : cases) {
    UniqueFd client = ConnectRaw(SocketPath());
    ASSERT_EQ(send(client.Get(), c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(c.bytes.size()));
    // SHUT_WR ends only the sending direction, so the client can still read the answer.
    if (c.endsItsSide) shutdown(client.Get(), SHUT_WR);
    const std::optional<char> answer = AnswerOf(client);
    EXPECT_NE(answer, std::optional<char>(Detail::kInstanceAccepted)) << c.name;
  }
  EXPECT_EQ(calls, 0);
  SingleInstance sender(kIdentity);
  EXPECT_TRUE(SendWhileServing(sender, "show"));
}

// The connection's deadline timer exists from its acceptance, so waiting for a due timer waits
// until it is accepted. Advancing the headless clock to just under the deadline leaves the socket
// quiet. Advancing it past the deadline closes the socket, which makes poll report it readable.
TEST_F(SingleInstanceTest, ASilentClientIsDroppedAtItsDeadlineAndTheLinkGoesOn) {
  SingleInstance primary(kIdentity);
  int calls = 0;
  primary.SetOnCommand([&](const InstanceMessage&) { ++calls; });
  UniqueFd silent = ConnectRaw(SocketPath());
  // The connection is queued, so the listener is ready and the loop accepts it without waiting.
  DispatchUntil([] { return Testing::NextLoopTimerDue() >= 0; });
  // poll is called with a zero timeout, so it only checks the socket's current state.
  pollfd polled{silent.Get(), POLLIN, 0};
  Testing::AdvanceHeadlessClock(Detail::kInstanceReadDeadlineSeconds - 0.1);
  EXPECT_EQ(poll(&polled, 1, 0), 0) << "dropped before its deadline";
  Testing::AdvanceHeadlessClock(0.2);
  EXPECT_EQ(poll(&polled, 1, 0), 1) << "still open after its deadline";
  char reply = 0;
  // The dropped client may read 0 (closed) or some byte, but never the accepted byte.
  EXPECT_FALSE(recv(silent.Get(), &reply, 1, 0) == 1 && reply == Detail::kInstanceAccepted);
  SingleInstance sender(kIdentity);
  EXPECT_TRUE(SendWhileServing(sender, "show"));
  EXPECT_EQ(calls, 1);
}

TEST_F(SingleInstanceTest, SendGivesUpAtItsTimeOutWhenThePrimaryDoesNotDispatch) {
  SingleInstance primary(kIdentity);
  int calls = 0;
  primary.SetOnCommand([&](const InstanceMessage&) { ++calls; });
  SingleInstance sender(kIdentity);
  const auto start = std::chrono::steady_clock::now();
  // No loop runs on this thread, so nothing answers and Send gives up after its 300 ms.
  EXPECT_FALSE(sender.Send({"open:/late.jpg", {}}, 300));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(290));
  EXPECT_LT(waited, std::chrono::milliseconds(2000));
  // The primary reads the message once it dispatches (accept, then read), but its sender has given up and
  // opened a window of its own: acting on it now would open the picture twice. The connection's deadline
  // timer marks it from its acceptance to its end; the socket is ready all along, so the loop never waits.
  DispatchUntil([] { return Testing::NextLoopTimerDue() >= 0; });
  DispatchUntil([] { return Testing::NextLoopTimerDue() < 0; });
  EXPECT_EQ(calls, 0);
}

// Destroying the link removes its socket file and releases the lock, so a new link becomes
// primary. A send to an identity with no socket fails well within a second instead of waiting the
// full 5000 ms.
TEST_F(SingleInstanceTest, AnEndedPrimaryLeavesNothingBehindAndSendingToNoneFailsAtOnce) {
  { SingleInstance primary(kIdentity); }
  struct stat info {};
  EXPECT_NE(lstat(SocketPath().c_str(), &info), 0) << "the socket file went with the link";
  SingleInstance alone(kIdentity);
  EXPECT_TRUE(alone.IsPrimary()) << "the lock went with the link";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(
      Detail::SendInstanceMessage(SocketPath(std::string(kIdentity) + ".none"), {"show", {}}, kTimeoutMs));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(SingleInstanceTest, AStaleSocketFromADeadPrimaryDoesNotStopANewOne) {
  // The child takes the lock, listens and dies without cleaning up: the kernel drops its lock, the socket
  // file stays behind.
  ASSERT_TRUE(Quarlo::Test::RunConcurrently(1, [](int) {
    // The link is allocated and never deleted, so its destructor never removes the socket file
    // before the child process exits.
    auto* leaked = new SingleInstance(kIdentity);
    return leaked->IsPrimary();
  }));
  struct stat info {};
  ASSERT_EQ(lstat(SocketPath().c_str(), &info), 0);
  ASSERT_TRUE(S_ISSOCK(info.st_mode));
  SingleInstance primary(kIdentity);
  EXPECT_TRUE(primary.IsPrimary());
  std::string received;
  primary.SetOnCommand([&](const InstanceMessage& message) { received = message.text; });
  SingleInstance sender(kIdentity);
  EXPECT_TRUE(SendWhileServing(sender, "show"));
  EXPECT_EQ(received, "show");
}

// The link creates a folder for its files under the runtime folder with owner-only permissions.
TEST_F(SingleInstanceTest, TheLinkFolderIsMadePrivate) {
  SingleInstance primary(kIdentity);
  struct stat info {};
  ASSERT_EQ(stat(runtime_.At("quarloview").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A folder that others may write into is refused. Each link then runs on its own as primary, Send
// fails, and neither a lock file nor a socket file is created there.
TEST_F(SingleInstanceTest, AFolderOthersMayWriteIntoIsNotUsed) {
  const std::string folder = runtime_.AddFolder("quarloview");
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  SingleInstance first(kIdentity);
  SingleInstance second(kIdentity);
  // Neither can take part: each starts on its own, and nothing was put into the folder.
  EXPECT_TRUE(first.IsPrimary());
  EXPECT_TRUE(second.IsPrimary());
  EXPECT_FALSE(second.Send({"show", {}}, kTimeoutMs));
  struct stat info {};
  EXPECT_NE(lstat((folder + "/" + kIdentity + ".lock").c_str(), &info), 0);
  EXPECT_NE(lstat((folder + "/" + kIdentity + ".socket").c_str(), &info), 0);
}

// EnsurePrivateFolder accepts folders this user owns that no one else may write into (0700 or
// 0755), and it creates a missing folder. It refuses a group-writable folder, a symbolic link even
// to an accepted folder, a plain file, and a path whose parent is missing.
TEST_F(SingleInstanceTest, OnlyAPrivateFolderOfThisUserIsAccepted) {
  const std::string mine = runtime_.AddFolder("mine");
  ASSERT_EQ(chmod(mine.c_str(), 0700), 0);
  const std::string readable = runtime_.AddFolder("readable");
  ASSERT_EQ(chmod(readable.c_str(), 0755), 0);
  const std::string groupWritable = runtime_.AddFolder("group");
  ASSERT_EQ(chmod(groupWritable.c_str(), 0770), 0);
  const std::string link = runtime_.At("link");
  ASSERT_EQ(symlink(mine.c_str(), link.c_str()), 0);
  const std::string file = runtime_.AddFile("file");
  EXPECT_TRUE(Detail::EnsurePrivateFolder(mine));
  EXPECT_TRUE(Detail::EnsurePrivateFolder(readable));
  EXPECT_TRUE(Detail::EnsurePrivateFolder(runtime_.At("new")));
  EXPECT_FALSE(Detail::EnsurePrivateFolder(groupWritable));
  EXPECT_FALSE(Detail::EnsurePrivateFolder(link));
  EXPECT_FALSE(Detail::EnsurePrivateFolder(file));
  EXPECT_FALSE(Detail::EnsurePrivateFolder(runtime_.At("missing/parent")));
}

TEST_F(SingleInstanceTest, AFolderOwnedByAnotherUserIsNotUsed) {
  // Handing a folder to another owner needs root, so the test is skipped otherwise.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
  const std::string folder = runtime_.AddFolder("theirs");
  ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
  ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(Detail::EnsurePrivateFolder(folder));
}

// The runtime folder and the link folder are opened for traversal, and the socket for anyone to
// connect. The child process then switches to another user, connects and sends a valid frame. It
// counts as a success only if the connection closes with no reply, and the handler must never run.
TEST_F(SingleInstanceTest, AnotherUsersProcessGetsNoAnswer) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
  SingleInstance primary(kIdentity);
  int calls = 0;
  primary.SetOnCommand([&](const InstanceMessage&) { ++calls; });
  // Open the way to the socket, so that only the receiver's own check stands between it and the stranger.
  ASSERT_EQ(chmod(runtime_.Path().c_str(), 0711), 0);
  ASSERT_EQ(chmod(runtime_.At("quarloview").c_str(), 0711), 0);
  const std::string path = SocketPath();
  ASSERT_EQ(chmod(path.c_str(), 0777), 0);
  const std::string frame = Detail::EncodeInstanceFrame("show");
  EXPECT_TRUE(WhileServing([&] {
    return Quarlo::Test::RunConcurrently(1, [&](int) {
      if (syscall(SYS_setuid, 65534) != 0) return false;
      UniqueFd client(socket(AF_UNIX, SOCK_STREAM, 0));
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
      if (connect(client.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
      send(client.Get(), frame.data(), frame.size(), MSG_NOSIGNAL);
      char reply = 0;
      return recv(client.Get(), &reply, 1, 0) <= 0;  // closed unanswered
    });
  }));
  EXPECT_EQ(calls, 0);
}

// Slashes and zero bytes are written as percent escapes, and "a%2Fb" still gets a different stem
// from "a/b". For a 300-character identity with a limit of 60, the stem keeps the first 43
// characters, puts '~' at position 43 and fills the last 16 characters from the identity. Those 16
// tell apart identities that share the kept prefix, and the same identity always gets the same
// stem. A limit of 10 leaves no room and gives an empty stem.
TEST(InstanceFileStem, KeepsIdentitiesApartAndInsideTheFolder) {
  using Detail::InstanceFileStem;
  EXPECT_EQ(InstanceFileStem("QuarloUtility.QuarloView", 200), "QuarloUtility.QuarloView");
  EXPECT_EQ(InstanceFileStem("QuarloUtility.QuarloView.a/../b", 200), "QuarloUtility.QuarloView.a%2F..%2Fb");
  EXPECT_NE(InstanceFileStem("a/b", 200), InstanceFileStem("a%2Fb", 200));
  EXPECT_EQ(InstanceFileStem(std::string("a\0b", 3), 200), "a%00b");
  const std::string longA(300, 'a');
  const std::string longB = longA + "b";
  const std::string stemA = InstanceFileStem(longA, 60);
  EXPECT_EQ(stemA.size(), 60u);
  EXPECT_EQ(stemA.substr(0, 43), longA.substr(0, 43));
  EXPECT_EQ(stemA[43], '~');
  EXPECT_NE(stemA, InstanceFileStem(longB, 60));
  EXPECT_EQ(InstanceFileStem(longA, 60), stemA) << "the same identity always gets the same name";
  EXPECT_EQ(InstanceFileStem(longA, 10), "");
}

// The identity is over 1000 characters, so the file names can only be made by shortening it. Even
// so, the second link finds the first and its message arrives.
TEST_F(SingleInstanceTest, AVeryLongInstanceNameStillLinks) {
  const std::string identity = std::string(kIdentity) + "." + std::string(1000, 'z');
  SingleInstance primary(identity);
  ASSERT_TRUE(primary.IsPrimary());
  std::string received;
  primary.SetOnCommand([&](const InstanceMessage& message) { received = message.text; });
  SingleInstance sender(identity);
  EXPECT_FALSE(sender.IsPrimary());
  EXPECT_TRUE(SendWhileServing(sender, "show"));
  EXPECT_EQ(received, "show");
}

}  // namespace
}  // namespace Quarlo::Widget::Kit
