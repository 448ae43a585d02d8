/*
 * Checks how OsReleaseValue reads os-release style text. A key must match whole, so
 * VERSION_ID_LIKE never answers VERSION_ID. Surrounding quotes and backslash escapes are removed
 * and CRLF endings trimmed. A line without '=' or a missing key gives an empty string.
 */
#include "platform/os_release.h"

#include <gtest/gtest.h>

namespace {

using Quarlo::Platform::OsReleaseValue;

// The commented VERSION_ID=0 line must not win over the real one, and VERSION is asked for
// although only longer keys start with it.
TEST(OsReleaseValue, ReadsQuotedAndPlainValuesOfTheWholeKey) {
  constexpr std::string_view kText =
      "# VERSION_ID=0\n"
      "NAME=\"Debian GNU/Linux\"\n"
      "VERSION_ID_LIKE=9\n"
      "VERSION_ID=\"12\"\r\n"
      "ID=debian\n"
      "VARIANT='Work station'\n"
      "PRETTY_NAME=\"say \\\"hi\\\" \\\\ bye\"\n"
      "BROKEN\n"
      "EMPTY=";
  const struct {
    const char* key;
    const char* value;
  } cases[] = {
      {"VERSION_ID", "12"},
      {"ID", "debian"},
      {"NAME", "Debian GNU/Linux"},
      {"VARIANT", "Work station"},
      {"PRETTY_NAME", "say \"hi\" \\ bye"},
      {"EMPTY", ""},
      {"MISSING", ""},
      {"BROKEN", ""},
      {"VERSION", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(OsReleaseValue(kText, c.key), c.value) << c.key;
}

// A value that opens a quote but never closes it comes back with the quote still in it.
TEST(OsReleaseValue, ALoneQuoteIsKeptAsItIs) {
  EXPECT_EQ(OsReleaseValue("VERSION_ID=\"", "VERSION_ID"), "\"");
  EXPECT_EQ(OsReleaseValue("VERSION_ID=\"12", "VERSION_ID"), "\"12");
}

}  // namespace
