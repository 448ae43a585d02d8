/*
 * Serialises the client's facts and a batch of events into one JSON object by string
 * concatenation. It writes client_id, then a fixed desktop/Linux device block with an optional
 * version and language, then an events array in which every event repeats program, version and
 * session id. Each string value goes through JsonString, so a quotation mark or backslash in a
 * value cannot end its string early.
 */
#include "usage/request_body.h"

namespace Quarlo::Usage {

namespace {

// Every event says it held the user's attention for this long; the value only has to be positive
// for the collector to count the event towards engagement.
constexpr std::string_view kEngagementTime = "100";

void AppendEvent(std::string& body, const ClientFacts& facts, const UsageEvent& event) {
  body += R"({"name":)" + JsonString(event.name);
  body += R"(,"params":{"program":)" + JsonString(facts.program);
  body += R"(,"version":)" + JsonString(facts.version);
  // app_start carries no feature and so gets no "feature" key at all, not an empty one.
  if (!event.feature.empty()) body += R"(,"feature":)" + JsonString(event.feature);
  body += R"(,"session_id":)" + JsonString(facts.sessionId);
  body += R"(,"engagement_time_msec":)";
  body += kEngagementTime;
  body += "}}";
}

}  // namespace

std::string JsonString(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      quoted += "\\u00";
      quoted += kHexDigits[byte >> 4];
      quoted += kHexDigits[byte & 0x0f];
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

std::string RequestBody(const ClientFacts& facts, std::span<const UsageEvent> events) {
  std::string body = R"({"client_id":)" + JsonString(facts.clientId);
  body += R"(,"device":{"category":"desktop","operating_system":"Linux")";
  if (!facts.osVersion.empty()) body += R"(,"operating_system_version":)" + JsonString(facts.osVersion);
  if (!facts.language.empty()) body += R"(,"language":)" + JsonString(facts.language);
  body += R"(},"events":[)";
  for (size_t index = 0; index < events.size(); ++index) {
    // A comma goes before every event except the first.
    if (index > 0) body += ',';
    AppendEvent(body, facts, events[index]);
  }
  body += "]}";
  return body;
}

}  // namespace Quarlo::Usage
