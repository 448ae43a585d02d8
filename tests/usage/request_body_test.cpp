/*
 * Pins the exact JSON that RequestBody builds from ClientFacts and a list of UsageEvents, and the
 * escaping that JsonString applies. The body holds the client id, then a device object whose
 * operating-system version and language entries are left out when empty, then one event object per
 * UsageEvent in order. Each event's params repeat program, version and session id with a fixed
 * engagement time of 100, and a non-empty feature sits between version and session id.
 */
#include "usage/request_body.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Quarlo::Usage;

ClientFacts KoreanFacts() {
  ClientFacts facts;
  facts.clientId = "0123456789abcdef0123456789abcdef";
  facts.sessionId = "1700000000";
  facts.program = "QuarloView";
  facts.version = "0.1.0";
  facts.language = "ko-kr";
  facts.osVersion = "12";
  return facts;
}

TEST(RequestBody, StartBatchIsWrittenByteForByte) {
  const std::vector<UsageEvent> events = {{"app_start", ""}};
  EXPECT_EQ(RequestBody(KoreanFacts(), events),
            R"({"client_id":"0123456789abcdef0123456789abcdef",)"
            R"("device":{"category":"desktop","operating_system":"Linux","operating_system_version":"12",)"
            R"("language":"ko-kr"},"events":[{"name":"app_start","params":{"program":"QuarloView",)"
            R"("version":"0.1.0","session_id":"1700000000","engagement_time_msec":100}}]})");
}

TEST(RequestBody, FeaturesFollowInOrderAndEmptyDeviceFactsAreLeftOut) {
  ClientFacts facts = KoreanFacts();
  facts.language.clear();
  facts.osVersion.clear();
  // An event with an empty second field, like app_start here, gets no feature entry, while
  // feature_use carries zoom_fit.
  const std::vector<UsageEvent> events = {{"app_start", ""}, {"feature_use", "zoom_fit"}};
  EXPECT_EQ(
      RequestBody(facts, events),
      R"({"client_id":"0123456789abcdef0123456789abcdef",)"
      R"("device":{"category":"desktop","operating_system":"Linux"},"events":[)"
      R"({"name":"app_start","params":{"program":"QuarloView","version":"0.1.0",)"
      R"("session_id":"1700000000","engagement_time_msec":100}},)"
      R"({"name":"feature_use","params":{"program":"QuarloView","version":"0.1.0","feature":"zoom_fit",)"
      R"("session_id":"1700000000","engagement_time_msec":100}}]})");
}

TEST(RequestBody, NoEventsGiveAnEmptyList) {
  // With no events the list is written as [], and the client and device parts before it are still
  // present.
  EXPECT_TRUE(RequestBody(KoreanFacts(), {}).ends_with(R"(},"events":[]})"));
}

TEST(JsonString, EscapesQuotesBackslashesAndControlBytesOnly) {
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"", R"("")"},
      {"plain", R"("plain")"},
      {"a\tb", R"("a\u0009b")"},
      {std::string("nul\0end", 7), R"("nul\u0000end")"},
      {"\x1f\n\r", R"("\u001f\u000a\u000d")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"C:\\dir", R"("C:\\dir")"},
      {"\x7f", "\"\x7f\""},
      {"한국어", "\"한국어\""},
      {"\xff\xfe", "\"\xff\xfe\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.json;
}

TEST(RequestBody, ControlCharactersInFactsAreEscaped) {
  ClientFacts facts = KoreanFacts();
  facts.program = "Quarlo\tView";
  const std::vector<UsageEvent> events = {{"app_start", ""}};
  const std::string body = RequestBody(facts, events);
  EXPECT_NE(body.find(R"("program":"Quarlo\u0009View")"), std::string::npos) << body;
  EXPECT_EQ(body.find('\t'), std::string::npos);
}

}  // namespace
