// Arbitrary bytes as one stored bookmark of the settings' "Bookmarks" list. Whatever reads as a bookmark
// must store back to a text that reads as the same bookmark, so both stored forms (the plain one and the
// one with the location's length in front) survive every byte. Status: "Parsed" or "Refused".

#include <optional>
#include <string>
#include <string_view>

#include "core/settings/settings.h"
#include "tests/fuzz/fuzz_targets.h"

std::string Quarlo::Fuzz::StoredBookmarkFuzz(FuzzInput input) {
  using namespace Quarlo::View;
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  const std::optional<Bookmark> bookmark = ParseBookmark(text);
  if (!bookmark) return "Refused";
  if (bookmark->location.empty()) Violated("a stored bookmark read with an empty location");
  if (ParseBookmark(FormatBookmark(*bookmark)) != bookmark)
    Violated("a bookmark does not read back as stored");
  return "Parsed";
}
