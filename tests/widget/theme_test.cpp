// Theme builders, the theme mode choice against the desktop's preference, and the toolkit language.

#include "widget/theme.h"

#include <gtest/gtest.h>

#include <string>

#include "support/headless_desktop.h"
#include "widget/toolkit_language.h"

namespace Quarlo::Widget {
namespace {

// Compares a colour whose channels are fractions against expected values on the 0–255 byte scale,
// within 0.01 of a byte, while alpha stays a 0–1 fraction checked to 1e-4; so expected values such
// as 180.2 need not be whole bytes.
void ExpectColor(Color actual, float r, float g, float b, float a) {
  EXPECT_NEAR(actual.r * 255, r, 0.01);
  EXPECT_NEAR(actual.g * 255, g, 0.01);
  EXPECT_NEAR(actual.b * 255, b, 0.01);
  EXPECT_NEAR(actual.a, a, 1e-4);
}

TEST(Theme, AccentIsDarkenedForLightAndLightenedForDark) {
  const Theme light = Theme::Light(kDefaultAccent);
  const Theme dark = Theme::Dark(kDefaultAccent);
  ExpectColor(light.Get(ThemeColor::Accent), 0, 102, 180.2f, 1);
  ExpectColor(dark.Get(ThemeColor::Accent), 89.25f, 167.25f, 227.05f, 1);
  ExpectColor(light.Get(ThemeColor::AccentHover), 0, 102, 180.2f, 0.9f);
  ExpectColor(dark.Get(ThemeColor::AccentPressed), 89.25f, 167.25f, 227.05f, 0.8f);
}

TEST(Theme, TablesHoldTheirModeColours) {
  // One row per palette entry: the light theme's r, g, b, a followed by the dark theme's.
  struct Case {
    ThemeColor index;
    float lr, lg, lb, la;
    float dr, dg, db, da;
  };
  const Case cases[] = {
      {ThemeColor::WindowBackground, 243, 243, 243, 1, 32, 32, 32, 1},
      {ThemeColor::PopupBackground, 252, 252, 252, 1, 44, 44, 44, 1},
      {ThemeColor::TextPrimary, 0, 0, 0, 0.896f, 255, 255, 255, 1},
      {ThemeColor::TextOnAccent, 255, 255, 255, 1, 0, 0, 0, 1},
      {ThemeColor::ControlFillHover, 233, 233, 233, 0.85f, 255, 255, 255, 0.0837f},
      {ThemeColor::Divider, 0, 0, 0, 0.0578f, 255, 255, 255, 0.0698f},
      {ThemeColor::InverseSurface, 255, 255, 255, 1, 0, 0, 0, 0.7f},
      {ThemeColor::Critical, 196, 43, 28, 1, 255, 153, 164, 1},
  };
  const Theme light = Theme::Light(kDefaultAccent);
  const Theme dark = Theme::Dark(kDefaultAccent);
  EXPECT_EQ(light.mode, ThemeKind::Light);
  EXPECT_EQ(dark.mode, ThemeKind::Dark);
  for (const Case& c : cases) {
    // Puts the entry's enum value into any failure message, since otherwise every row of the loop
    // reports the same source location.
    SCOPED_TRACE(static_cast<int>(c.index));
    ExpectColor(light.Get(c.index), c.lr, c.lg, c.lb, c.la);
    ExpectColor(dark.Get(c.index), c.dr, c.dg, c.db, c.da);
  }
}

TEST(Theme, BlankRecordKeepsDefaultsAndBuildersKeepMetrics) {
  // A default-constructed Theme is light, not high contrast, and its palette entries stay opaque
  // black until a builder fills them.
  const Theme blank;
  EXPECT_EQ(blank.mode, ThemeKind::Light);
  EXPECT_EQ(blank.Get(ThemeColor::Success), (Color{0, 0, 0, 1}));
  EXPECT_FALSE(blank.highContrast);
  // The mode does not change sizes: a dark theme still has control height 32, corner radius 4,
  // button padding 11, icon size 16 and 0.15 s transitions.
  const Theme dark = Theme::Dark(kDefaultAccent);
  EXPECT_EQ(dark.controlHeight, 32);
  EXPECT_EQ(dark.cornerRadius, 4);
  EXPECT_EQ(dark.Metric(ThemeMetric::ButtonPadding), 11);
  EXPECT_EQ(dark.Metric(ThemeMetric::ButtonIconSize), 16);
  EXPECT_DOUBLE_EQ(dark.transitionSeconds, 0.15);
}

TEST(Theme, HighContrastIsMarkedAndOpaque) {
  const Theme theme = Theme::HighContrast();
  EXPECT_EQ(theme.mode, ThemeKind::HighContrast);
  EXPECT_TRUE(theme.highContrast);
  // Every high-contrast palette entry has full alpha, unlike the translucent fills in the light
  // and dark tables.
  for (const Color& c : theme.colors) EXPECT_EQ(c.a, 1);
  EXPECT_NE(theme.Get(ThemeColor::WindowBackground), theme.Get(ThemeColor::TextPrimary));
}

TEST(Theme, TonesPickTheirColours) {
  const Theme theme = Theme::Light(kDefaultAccent);
  EXPECT_EQ(theme.Tone(TextTone::Primary), theme.Get(ThemeColor::TextPrimary));
  EXPECT_EQ(theme.Tone(TextTone::Accent), theme.Get(ThemeColor::Accent));
  EXPECT_EQ(theme.Tone(TextTone::Caution), theme.Get(ThemeColor::Caution));
  EXPECT_EQ(theme.Tone(TextTone::Success), theme.Get(ThemeColor::Success));
}

TEST(ThemeMode, ChoiceSelectsTheThemeAndRunsTheRefresh) {
  // Counts the calls of the refresh handler, which SetThemeMode runs once when the mode changes.
  int refreshed = 0;
  SetThemeRefreshHandler([&] { ++refreshed; });
  SetThemeMode(ThemeMode::Dark);
  EXPECT_EQ(CurrentThemeMode(), ThemeMode::Dark);
  EXPECT_EQ(refreshed, 1);
  // With the handler cleared, a further mode change must not reach the old lambda, so the captured
  // counter stays at 1. Setting System also restores the default mode for later tests.
  SetThemeRefreshHandler(nullptr);
  SetThemeMode(ThemeMode::System);
  EXPECT_EQ(refreshed, 1);
}

// What the desktop says (the headless backend's values) against the user's choice: high contrast wins
// over every choice, an explicit choice over the desktop's preference.
TEST(ThemeMode, DesktopPreferenceAndChoiceDecideTheTheme) {
  struct Case {
    bool prefersDark, highContrast;
    ThemeMode choice;
    ThemeKind expected;
  };
  const Case cases[] = {
      {false, false, ThemeMode::System, ThemeKind::Light},
      {true, false, ThemeMode::System, ThemeKind::Dark},
      {true, false, ThemeMode::Light, ThemeKind::Light},
      {false, false, ThemeMode::Dark, ThemeKind::Dark},
      {false, true, ThemeMode::System, ThemeKind::HighContrast},
      {true, true, ThemeMode::Light, ThemeKind::HighContrast},
      {false, true, ThemeMode::Dark, ThemeKind::HighContrast},
  };
  // Each row sets both desktop flags and the choice before asking for the theme, so no row depends
  // on the one before it.
  for (const Case& c : cases) {
    Testing::TestDesktop().prefersDark = c.prefersDark;
    Testing::TestDesktop().highContrast = c.highContrast;
    SetThemeMode(c.choice);
    EXPECT_EQ(ThemeForCurrentMode().mode, c.expected)
        << "dark " << c.prefersDark << ", contrast " << c.highContrast << ", choice "
        << static_cast<int>(c.choice);
  }
  // Resets the shared headless desktop and the global mode so that the following tests start from
  // System with no desktop preferences.
  Testing::TestDesktop() = {};
  SetThemeMode(ThemeMode::System);
}

TEST(Theme, SystemThemeTakesTheDesktopAccent) {
  // The headless desktop prefers light here, so Theme::System is compared with a light theme built
  // from the same accent.
  const Color green = Color::FromBytes(0x3a, 0x94, 0x4a);
  Testing::TestDesktop().accent = green;
  EXPECT_EQ(Theme::System().Get(ThemeColor::Accent), Theme::Light(green).Get(ThemeColor::Accent));
  // Without a desktop accent the system theme falls back to kDefaultAccent.
  Testing::TestDesktop().accent.reset();
  EXPECT_EQ(Theme::System().Get(ThemeColor::Accent), Theme::Light(kDefaultAccent).Get(ThemeColor::Accent));
  Testing::TestDesktop() = {};
}

// The mapping reads the language and region and ignores any encoding suffix. Taiwan and Hong Kong
// give traditional Chinese; mainland China and Singapore give simplified. "kok_IN" starts with the
// same two letters as Korean yet maps to English, so the whole language code is matched, not a
// prefix. "C", an empty name and unknown names fall back to English.
TEST(ToolkitLanguage, LocaleNamesMapToLanguages) {
  struct Case {
    const char* locale;
    ToolkitLanguageId language;
  };
  const Case cases[] = {
      {"ko_KR.UTF-8", ToolkitLanguageId::Korean},
      {"ja_JP", ToolkitLanguageId::Japanese},
      {"zh_TW.UTF-8", ToolkitLanguageId::TraditionalChinese},
      {"zh_HK", ToolkitLanguageId::TraditionalChinese},
      {"zh_CN.UTF-8", ToolkitLanguageId::SimplifiedChinese},
      {"zh_SG", ToolkitLanguageId::SimplifiedChinese},
      {"en_US.UTF-8", ToolkitLanguageId::English},
      {"C", ToolkitLanguageId::English},
      {"", ToolkitLanguageId::English},
      {"kok_IN", ToolkitLanguageId::English},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageFromLocaleName(c.locale), c.language) << c.locale;
}

TEST(ToolkitLanguage, OverrideChoosesTheStrings) {
  // The override takes precedence over the locale until it is cleared with std::nullopt at the
  // end, which keeps later tests on the locale-derived language.
  SetToolkitLanguage(ToolkitLanguageId::Korean);
  EXPECT_EQ(ToolkitLanguage(), ToolkitLanguageId::Korean);
  EXPECT_EQ(ToolkitString(ToolkitText::Cancel), "취소");
  EXPECT_EQ(ToolkitString(ToolkitText::ChordPrompt), "단축키를 누르세요");
  SetToolkitLanguage(ToolkitLanguageId::TraditionalChinese);
  EXPECT_EQ(ToolkitString(ToolkitText::Undo), "復原(&U)");
  SetToolkitLanguage(ToolkitLanguageId::English);
  EXPECT_EQ(ToolkitString(ToolkitText::SelectAll), "Select &All");
  // Enum values outside the string table, above it or below it, give an empty string rather than
  // another entry's text.
  EXPECT_EQ(ToolkitString(static_cast<ToolkitText>(99)), "");
  EXPECT_EQ(ToolkitString(static_cast<ToolkitText>(-1)), "");
  SetToolkitLanguage(std::nullopt);
}

}  // namespace
}  // namespace Quarlo::Widget
