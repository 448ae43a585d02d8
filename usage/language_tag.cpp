/*
 * Builds a lower-case, hyphenated language tag from a POSIX locale name, taken from the first
 * locale variable that is set. Anything that is not plainly a locale is refused with an empty
 * result.
 */
#include "usage/language_tag.h"

#include <cstdlib>

namespace Quarlo::Usage {

namespace {

// The longest locale name the system's own language lookup gives (LOCALE_NAME_MAX_LENGTH less its
// terminating zero).
constexpr size_t kMaxLanguageTagLength = 84;

bool IsTagCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

std::string LanguageTag(std::string_view localeName) {
  // When neither "." nor "@" occurs, find_first_of gives npos and the whole name is kept.
  // "de_DE@euro" gives "de_DE".
  const std::string_view name = localeName.substr(0, localeName.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX" || name.size() > kMaxLanguageTagLength) return {};
  std::string tag;
  for (const char c : name) {
    if (!IsTagCharacter(c)) return {};
    tag += c == '_' ? '-' : (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return tag;
}

std::string UserLanguageTag() {
  // The first non-empty variable decides even when it yields no tag: with LC_ALL=C the result is
  // empty, and LANG is never read.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return LanguageTag(value);
  }
  return {};
}

}  // namespace Quarlo::Usage
