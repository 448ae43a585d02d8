#pragma once
// The JSON body of one Measurement Protocol request: who is reporting (the client's facts) and a batch
// of events. Written by hand, byte for byte, so that the body says exactly what the README promises and
// nothing else.

#include <span>
#include <string>
#include <string_view>

namespace Quarlo::Usage {

inline constexpr std::string_view kAppStartEvent = "app_start";
inline constexpr std::string_view kFeatureUseEvent = "feature_use";

// One queued event: the program's start (no feature) or one use of a feature.
struct UsageEvent {
  std::string name;     // kAppStartEvent or kFeatureUseEvent
  std::string feature;  // the feature's name; empty for kAppStartEvent
};

// What every request says about the reporting program. language and osVersion may be empty; the
// body then leaves them out.
struct ClientFacts {
  std::string clientId;   // the pseudonymous id kept in the hive
  std::string sessionId;  // whole seconds since 1970 at start, in decimal
  std::string program;    // the application's name
  std::string version;    // its version text
  std::string language;   // the user's interface locale in lower case, "ko-kr"
  std::string osVersion;  // the distribution's version, "12"
};

// text as a JSON string: in quotation marks, with a quotation mark and a backslash escaped by a
// backslash and every byte below 0x20 written as \u and four lower-case hexadecimal digits; other
// bytes are copied unchanged.
std::string JsonString(std::string_view text);

// The body of one request carrying events, in their order. Callers: the sender thread, per batch.
std::string RequestBody(const ClientFacts& facts, std::span<const UsageEvent> events);

}  // namespace Quarlo::Usage
