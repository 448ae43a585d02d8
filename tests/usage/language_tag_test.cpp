/*
 * Checks how a POSIX locale name becomes a lower-case language tag and how the user's locale is
 * read from the environment. LanguageTag drops the codeset after '.' and the modifier after '@',
 * turns '_' into '-' and lowercases the rest. C, POSIX, empty, malformed or over-long names give
 * an empty tag. UserLanguageTag reads LC_ALL, then LC_MESSAGES, then LANG, and skips any that is
 * unset or empty.
 */
#include "usage/language_tag.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace Quarlo::Usage;

TEST(LanguageTag, TurnsALocaleNameIntoALowerCaseTag) {
  const struct {
    std::string locale;
    const char* tag;
  } cases[] = {
      {"ko_KR.UTF-8", "ko-kr"},
      {"en_US", "en-us"},
      {"de", "de"},
      {"sr_RS@latin", "sr-rs"},
      {"zh_TW.Big5@x", "zh-tw"},
      {"C", ""},
      {"C.UTF-8", ""},
      {"POSIX", ""},
      {"", ""},
      {".UTF-8", ""},
      {"ko KR", ""},
      {"ko_KR\"x", ""},
      {std::string(85, 'a'), ""},
  };
  // The longest name a locale can have still gives a tag; one longer does not.
  EXPECT_EQ(LanguageTag(std::string(84, 'a')), std::string(84, 'a'));
  for (const auto& c : cases) EXPECT_EQ(LanguageTag(c.locale), c.tag) << c.locale;
}

TEST(UserLanguageTag, TakesTheFirstLocaleVariableThatIsSet) {
  const struct {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* tag;
  } cases[] = {
      {"ko_KR.UTF-8", "en_US.UTF-8", "de_DE", "ko-kr"},
      {"", "en_GB.UTF-8", "de_DE", "en-gb"},
      {nullptr, nullptr, "de_DE.UTF-8", "de-de"},
      {nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, "C.UTF-8", ""},
  };
  // Each case sets or unsets all three variables before the call, so nothing carries over from the
  // previous case; the last case's values remain set after the test.
  for (const auto& c : cases) {
    for (const auto& [name, value] :
         {std::pair{"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}}) {
      if (value == nullptr) {
        unsetenv(name);
      } else {
        setenv(name, value, 1);
      }
    }
    EXPECT_EQ(UserLanguageTag(), c.tag) << c.tag;
  }
}

}  // namespace
