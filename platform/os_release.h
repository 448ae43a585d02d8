#pragma once
// What the distribution says about itself in os-release(5): the stand-in for the Windows version a
// program may report about the system it runs on.

#include <string>
#include <string_view>

namespace Quarlo::Platform {

// The value of key in os-release text: lines "KEY=value" where the value may be in double or single
// quotes, and inside double quotes a backslash keeps the next character ("\"" gives a quotation
// mark). Comments and lines of other shapes are skipped; empty when the key is missing.
std::string OsReleaseValue(std::string_view text, std::string_view key);

// VERSION_ID of /etc/os-release, or of /usr/lib/os-release when the first does not exist ("12" on
// Debian 12); empty for a distribution without one (rolling releases) or when neither file reads.
std::string DistributionVersion();

}  // namespace Quarlo::Platform
