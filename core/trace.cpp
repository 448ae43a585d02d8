#include "core/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "core/env_switches.h"

namespace Quarlo::View {
namespace {

// One event is one line: a line break or other control byte inside the text (a file name, a message from
// another instance) is written as an escape, so no text can end its line early or forge the next one.
// Bytes from 0x80 up are kept, so UTF-8 names stay readable.
std::string LineOf(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string line;
  line.reserve(text.size() + 1);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n') {
      line += "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      line += "\\x";
      line += kHex[byte >> 4];
      line += kHex[byte & 0xF];
    } else {
      line += c;
    }
  }
  line += '\n';
  return line;
}

}  // namespace

void TraceTo(const std::string& file, std::string_view text) {
  if (file.empty()) return;
  static std::mutex mutex;
  const std::string line = LineOf(text);
  std::lock_guard lock(mutex);
  // O_APPEND with one write per line keeps lines whole even when another process appends too.
  int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  size_t done = 0;
  while (done < line.size()) {
    ssize_t n = write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
}

void Trace(std::string_view text) { TraceTo(Env().trace, text); }

}  // namespace Quarlo::View
