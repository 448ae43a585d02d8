/*
 * Finds the distribution's version in os-release. The first of the two standard paths that exists
 * is read whole, under a size cap, and the value of its VERSION_ID line is returned. A read error
 * other than not-found gives an empty result without trying the second path.
 */
#include "platform/os_release.h"

#include "platform/file_read.h"

namespace Quarlo::Platform {

namespace {

// os-release files are a few hundred bytes; anything much larger is not one.
constexpr uint64_t kMaxOsReleaseBytes = 64 << 10;

std::string Unquoted(std::string_view value) {
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
    return std::string(value.substr(1, value.size() - 2));
  }
  // Values that are unquoted or shorter than 2 characters come back as they are. Single quotes are
  // stripped with no escape handling. Inside double quotes each backslash is dropped and the next
  // character kept, so "a\"b" becomes a"b.
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
  std::string text;
  const std::string_view inner = value.substr(1, value.size() - 2);
  for (size_t at = 0; at < inner.size(); ++at) {
    if (inner[at] == '\\' && at + 1 < inner.size()) ++at;
    text += inner[at];
  }
  return text;
}

}  // namespace

std::string OsReleaseValue(std::string_view text, std::string_view key) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline; text then becomes empty and the loop ends after handling
    // that line.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t equals = line.find('=');
    // The key must match exactly, with no space before '=', and the first matching line wins.
    if (equals == std::string_view::npos || line.substr(0, equals) != key) continue;
    return Unquoted(line.substr(equals + 1));
  }
  return {};
}

std::string DistributionVersion() {
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    const FileRead file = ReadWholeFile(path, kMaxOsReleaseBytes);
    if (file.status == FileReadStatus::NotFound) continue;
    if (!file.Ok()) return {};
    const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    return OsReleaseValue(text, "VERSION_ID");
  }
  return {};
}

}  // namespace Quarlo::Platform
