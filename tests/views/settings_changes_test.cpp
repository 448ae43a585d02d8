// What the window does after an accepted settings dialog, decided from the record before and after.

#include "views/settings/settings_changes.h"

#include <gtest/gtest.h>

#include <functional>

namespace App {
namespace {

using Quarlo::View::FitMode;
using Quarlo::View::LanguageChoice;
using Quarlo::View::PageMode;
using Quarlo::View::Settings;
using Quarlo::View::ThemeChoice;
using Step = SettingsStep;

// Each case starts from a default record whose only change is `before` as the page mode. It then
// applies `change` to a copy and lists the exact ordered steps StepsFor must return for that pair.
struct Case {
  const char* name;
  PageMode before;
  std::function<void(Settings&)> change;
  std::vector<Step> steps;
};

// The cases fix the order. SwitchLayout comes before everything else, and ReloadPicture comes
// before ApplyFitMode. ApplyAppearance comes last, even when nothing changed. ReshowSpread is
// chosen only when the record was in TwoPages: the same gap change in SinglePage gives
// ApplyAppearance alone. A language or theme change gives RebuildWindow in place of
// ApplyAppearance.
TEST(SettingsSteps, FollowWhatChangedInTheirFixedOrder) {
  const Case cases[] = {
      {"nothing", PageMode::SinglePage, [](Settings&) {}, {Step::ApplyAppearance}},
      {"background only",
       PageMode::SinglePage,
       [](Settings& s) { s.pinBars = true; },
       {Step::ApplyAppearance}},
      {"gap in two pages",
       PageMode::TwoPages,
       [](Settings& s) { s.pageGap = 12; },
       {Step::ReshowSpread, Step::ApplyAppearance}},
      {"cover in two pages",
       PageMode::TwoPages,
       [](Settings& s) { s.coverAlone = false; },
       {Step::ReshowSpread, Step::ApplyAppearance}},
      {"manga in two pages",
       PageMode::TwoPages,
       [](Settings& s) { s.rightToLeft = true; },
       {Step::ReshowSpread, Step::ApplyAppearance}},
      {"gap in single page",
       PageMode::SinglePage,
       [](Settings& s) { s.pageGap = 12; },
       {Step::ApplyAppearance}},
      {"webtoon to two pages",
       PageMode::Webtoon,
       [](Settings& s) {
         // A mode change together with a spread option expects SwitchLayout and no ReshowSpread,
         // so the layout switch covers the spread change.
         s.pageMode = PageMode::TwoPages;
         s.wideAlone = false;
       },
       {Step::SwitchLayout, Step::ApplyAppearance}},
      {"orientation and fit",
       PageMode::SinglePage,
       [](Settings& s) {
         s.applyOrientation = false;
         s.fitMode = FitMode::FitWidth;
       },
       {Step::ReloadPicture, Step::ApplyFitMode, Step::ApplyAppearance}},
      {"colour profiles",
       PageMode::SinglePage,
       [](Settings& s) { s.colorManage = false; },
       {Step::ReloadPicture, Step::ApplyAppearance}},
      {"language",
       PageMode::SinglePage,
       [](Settings& s) { s.language = LanguageChoice::English; },
       {Step::RebuildWindow}},
      {"theme and layout",
       PageMode::SinglePage,
       [](Settings& s) {
         // The theme's RebuildWindow replaces ApplyAppearance, while the layout's SwitchLayout
         // still runs first.
         s.theme = ThemeChoice::Dark;
         s.pageMode = PageMode::Webtoon;
       },
       {Step::SwitchLayout, Step::RebuildWindow}},
  };
  // `before` and `after` start equal, so any difference StepsFor sees comes only from the case's
  // `change`; the case name is streamed so a failure says which case broke.
  for (const Case& c : cases) {
    Settings before;
    before.pageMode = c.before;
    Settings after = before;
    c.change(after);
    EXPECT_EQ(StepsFor(before, after), c.steps) << c.name;
  }
}

// A default SettingsChanges is all false. Equal records must give exactly that, and a theme plus
// colour-management change must set just languageOrTheme and decodeOptions.
TEST(SettingsSteps, DiffNamesEachKindOfChange) {
  Settings before;
  Settings after = before;
  EXPECT_EQ(Diff(before, after), SettingsChanges{});
  after.theme = ThemeChoice::Light;
  after.colorManage = false;
  SettingsChanges expected;
  expected.languageOrTheme = true;
  expected.decodeOptions = true;
  EXPECT_EQ(Diff(before, after), expected);
}

}  // namespace
}  // namespace App
