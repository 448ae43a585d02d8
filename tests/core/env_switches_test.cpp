/*
 * Tests how ReadEnvSwitches turns raw switch values into EnvSwitches fields through an injected
 * lookup, and how InstanceIdentity and SettingsKeyPath are derived from them. Each case goes
 * through Read, which first swaps in a whole fake environment.
 */
#include "core/env_switches.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace Quarlo::View;

std::map<std::string, std::string> fakeEnvironment;

// Stands in for the process environment: a name that is absent from the map yields nullptr, which
// the reader must treat as unset.
const char* FakeLookup(const char* name) {
  auto it = fakeEnvironment.find(name);
  return it == fakeEnvironment.end() ? nullptr : it->second.c_str();
}

EnvSwitches Read(std::map<std::string, std::string> values) {
  // Replacing the map instead of merging into it keeps one case's switches from leaking into the
  // next.
  fakeEnvironment = std::move(values);
  return ReadEnvSwitches(FakeLookup);
}

TEST(EnvSwitchesTest, MissingSwitchesAreEmpty) {
  EnvSwitches env = Read({});
  EXPECT_TRUE(env.settingsKey.empty());
  EXPECT_FALSE(env.parkWindows);
  EXPECT_EQ(InstanceIdentity(env), "QuarloUtility.QuarloView");
  EXPECT_EQ(SettingsKeyPath(env), "Software\\QuarloView");
}

TEST(EnvSwitchesTest, OnlyExactlyOneParksWindows) {
  const std::pair<const char*, bool> cases[] = {
      {"1", true}, {"true", false}, {"01", false}, {"1 ", false}, {"", false}};
  // Only the exact string "1" parks windows; a word, a leading zero, a trailing space and an empty
  // value all leave it off.
  for (auto [value, parks] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(Read({{"QUARLO_VIEW_PARK_WINDOWS", value}}).parkWindows, parks);
  }
}

TEST(EnvSwitchesTest, InstanceAndSettingsKeyOverrides) {
  EnvSwitches env =
      Read({{"QUARLO_VIEW_INSTANCE", "t7"}, {"QUARLO_VIEW_SETTINGS_KEY", "Software\\QuarloTest"}});
  EXPECT_EQ(InstanceIdentity(env), "QuarloUtility.QuarloView.t7");
  EXPECT_EQ(SettingsKeyPath(env), "Software\\QuarloTest");
}

TEST(EnvSwitchesTest, TheFingerFeedIsReadInTestModeOnly) {
  // The feed path is dropped unless a settings key is also given.
  EXPECT_TRUE(Read({{"QUARLO_VIEW_FINGERS", "/tmp/f"}}).fingers.empty());
  EXPECT_EQ(Read({{"QUARLO_VIEW_FINGERS", "/tmp/f"}, {"QUARLO_VIEW_SETTINGS_KEY", "K"}}).fingers, "/tmp/f");
}

TEST(EnvSwitchesTest, ValuesOfTheLimitOrLongerCountAsEmpty) {
  EXPECT_EQ(Read({{"QUARLO_VIEW_TRACE", std::string(kSwitchValueLimit - 1, 'a')}}).trace.size(),
            kSwitchValueLimit - 1);
  EXPECT_TRUE(Read({{"QUARLO_VIEW_TRACE", std::string(kSwitchValueLimit, 'a')}}).trace.empty());
  // The limit counts characters, not bytes: 1023 Hangul syllables (3 bytes each) still fit.
  std::string hangul;
  for (size_t i = 0; i < kSwitchValueLimit - 1; ++i) hangul += "\xEA\xB0\x80";
  EXPECT_EQ(Read({{"QUARLO_VIEW_SHOTS", hangul}}).shots, hangul);
}

}  // namespace
