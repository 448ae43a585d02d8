/*
 * Checks that a name has the narrow reportable shape and turns a command name into the feature it
 * reports. ReportedFeatureOf drops the list and zoom steps first, then passes the rest through
 * SnakeCaseOf.
 */
#include "usage/feature_names.h"

#include <algorithm>
#include <array>

namespace Quarlo::Usage {

namespace {

constexpr std::array<std::string_view, 10> kUnreportedCommands = {
    "Next",   "Previous",   "First",          "Last",   "Forward10",
    "Back10", "NextFolder", "PreviousFolder", "ZoomIn", "ZoomOut"};

// Only lower-case letters, digits and "_" pass, so an unconverted command name such as "ZoomFit"
// fails.
bool IsFeatureByte(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

}  // namespace

bool IsFeatureName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxFeatureNameBytes &&
         std::all_of(name.begin(), name.end(), IsFeatureByte);
}

std::string SnakeCaseOf(std::string_view commandName) {
  std::string name;
  for (size_t index = 0; index < commandName.size(); ++index) {
    const char c = commandName[index];
    // Every capital except a leading one gets an underscore: "ABC" gives "a_b_c". Digits and other
    // bytes pass unchanged.
    if (c >= 'A' && c <= 'Z') {
      if (index > 0) name += '_';
      name += static_cast<char>(c - 'A' + 'a');
    } else {
      name += c;
    }
  }
  return name;
}

std::optional<std::string> ReportedFeatureOf(std::string_view commandName) {
  // The match is exact and case-sensitive, so "zoomIn" is not filtered.
  if (std::find(kUnreportedCommands.begin(), kUnreportedCommands.end(), commandName) !=
      kUnreportedCommands.end()) {
    return std::nullopt;
  }
  return SnakeCaseOf(commandName);
}

}  // namespace Quarlo::Usage
