/*
 * Tests TraceTo, which appends one line of text to a named file. Lines written from many threads
 * at once must come out whole, and text is appended in order as UTF-8. A file that cannot be
 * opened is passed over without an exception, and control bytes in the text are written as
 * escapes, so each call adds exactly one line.
 */
#include "core/trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Quarlo::View;

std::string TempFile(const char* name) {
  std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  // Removing any leftover file first means each test sees only its own lines.
  std::filesystem::remove(path);
  return path;
}

TEST(TraceTest, LinesFromManyThreadsStayWhole) {
  const std::string file = TempFile("quarlo_trace_threads.txt");
  constexpr int kThreads = 8;
  constexpr int kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kLines; ++i) {
        // Each line is unique by thread and line number and ends in 300 'x' bytes, long enough
        // that interleaved writes would cut into the run.
        TraceTo(file,
                "thread " + std::to_string(t) + " line " + std::to_string(i) + " " + std::string(300, 'x'));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  std::ifstream in(file);
  std::set<std::string> seen;
  std::string line;
  while (std::getline(in, line)) {
    ASSERT_EQ(line.substr(line.size() - 300), std::string(300, 'x')) << line;
    // The text before the space and the run identifies the line. 1600 distinct prefixes, each with
    // an intact run, mean no line was lost, merged or split.
    seen.insert(line.substr(0, line.size() - 301));
  }
  EXPECT_EQ(seen.size(), size_t{kThreads * kLines});
  std::filesystem::remove(file);
}

TEST(TraceTest, AppendsUtf8AndIgnoresUnopenableFile) {
  const std::string file = TempFile("quarlo_trace_append.txt");
  TraceTo(file, "started");
  TraceTo(file, "show 1/3 사진.jpg");
  std::ifstream in(file);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, "started");
  EXPECT_EQ(second, "show 1/3 사진.jpg");
  TraceTo("/nonexistent-folder/trace.txt", "dropped");  // must neither throw nor crash
  TraceTo("", "dropped");
  std::filesystem::remove(file);
}

TEST(TraceTest, ControlBytesInTheTextCannotBreakOrForgeLines) {
  struct Case {
    std::string text;
    std::string written;
  };
  // A line feed becomes the two characters \n, while carriage return and other control bytes
  // become \x followed by two uppercase hex digits. The third case passes its length, 17, because
  // the literal contains a NUL that would otherwise end it.
  const Case cases[] = {
      {"open /p/a.jpg\nshow 9/9 forged.jpg", "open /p/a.jpg\\nshow 9/9 forged.jpg"},
      {"name\r\nstarted", "name\\x0D\\nstarted"},
      {std::string("nul\0tab\tesc\x1b del\x7f", 17), "nul\\x00tab\\x09esc\\x1B del\\x7F"},
      {"사진 \xff.jpg", "사진 \xff.jpg"},  // UTF-8 and other high bytes stay as they are
  };
  for (const Case& c : cases) {
    const std::string file = TempFile("quarlo_trace_escape.txt");
    TraceTo(file, c.text);
    std::ifstream in(file);
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(all, c.written + "\n");
    std::filesystem::remove(file);
  }
}

}  // namespace
