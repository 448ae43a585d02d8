#pragma once
// The user's interface language as the Measurement Protocol takes it: a locale name in lower case with
// a hyphen, "ko-kr", made from the locale environment ("ko_KR.UTF-8").

#include <string>
#include <string_view>

namespace Quarlo::Usage {

// The language tag of a locale name: its encoding (".UTF-8") and modifier ("@euro") dropped, "_"
// turned into "-", A to Z lowered. Empty for the C and POSIX locales, for an empty name, and for one
// longer than a locale name can be or holding anything but letters, digits, "_" and "-".
std::string LanguageTag(std::string_view localeName);

// LanguageTag of the first non-empty of LC_ALL, LC_MESSAGES and LANG: the locale of messages.
std::string UserLanguageTag();

}  // namespace Quarlo::Usage
