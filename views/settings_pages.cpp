// The pages of plain preferences: General, View, Pages, Mouse and Slide show.

#include "views/settings_pages.h"

#include <cstdio>

#include "core/strings.h"
#include "views/settings_form.h"
#include "views/settings_text_ids.h"

namespace App {

using namespace SettingsText;
using Quarlo::View::BackgroundKind;
using Quarlo::View::Settings;

namespace {

// Each count is the length of a run of consecutive string ids passed to TextRun, so it must match
// the ids that follow the run's first id: kEndActionCount 4 covers kEndStop 199 through 202, just
// before kFitMode 203.
constexpr int kLanguageCount = 3;
constexpr int kEndActionCount = 4;
constexpr int kFitModeCount = 5;
// Only the four fixed items (theme colour, black, grey, white) come from the run; the custom item
// is appended by BackgroundItems.
constexpr int kFixedBackgroundCount = 4;
constexpr int kLayoutCount = 3;
constexpr int kWheelCount = 3;
constexpr int kDoubleClickCount = 3;
// Bounds handed to the page-gap number box on the Pages page.
constexpr int kMinGap = 0;
constexpr int kMaxGap = 200;
// Slide show interval bounds in seconds, from one second up to 3600, one hour.
constexpr int kMinSlideSeconds = 1;
constexpr int kMaxSlideSeconds = 3600;

}  // namespace

// The custom item exists only while a custom background is chosen, so it always lands fifth, after
// the four fixed items.
std::vector<std::string> BackgroundItems(const Settings& settings) {
  std::vector<std::string> items = TextRun(kFirstBackground, kFixedBackgroundCount);
  if (settings.background == BackgroundKind::Custom) {
    char hex[16];
    // Masking keeps the low 24 bits, so the value prints as exactly six upper-case hex digits:
    // 0x1A2B3C gives "1A2B3C", and any higher bits are dropped; 16 bytes leave room for the digits
    // and the terminator.
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(settings.customBackground) & 0xFFFFFFu);
    // The hex text fills {0} of "Custom color (#{0})", giving for example "Custom color
    // (#1A2B3C)".
    items.push_back(Quarlo::View::FormatText(kCustomBackground, {hex}));
  }
  return items;
}

// Every page follows the same order: a PageForm on the editor, FormGrid before any row, rows in
// the order they appear, then Finish returns the built page.
std::unique_ptr<Quarlo::Widget::Widget> PageGeneral(SettingsEditor& editor) {
  PageForm form(editor);
  form.FormGrid();
  form.Choice(kLanguage, TextRun(kSameAsSystem, kLanguageCount), &Settings::language);
  // The theme items are listed one by one because kLight and kDark (192, 193) do not follow
  // kSameAsSystem (188) in the id table.
  form.Choice(kTheme,
              {Quarlo::View::Text(kSameAsSystem), Quarlo::View::Text(kLight), Quarlo::View::Text(kDark)},
              &Settings::theme);
  form.Choice(kEndAction, TextRun(kEndStop, kEndActionCount), &Settings::endAction);
  form.Check(kSingleWindow, &Settings::singleWindow);
  form.Check(kConfirmDelete, &Settings::confirmDelete);
  form.Check(kEscCloses, &Settings::escCloses);
  form.Note(kEscClosesNote);
  return form.Finish();
}

std::unique_ptr<Quarlo::Widget::Widget> PageView(SettingsEditor& editor) {
  PageForm form(editor);
  form.FormGrid();
  form.Choice(kFitMode, TextRun(kFirstFitMode, kFitModeCount), &Settings::fitMode);
  // The custom colour is not edited here: its item only keeps a custom background chosen.
  form.Choice(kBackground, BackgroundItems(editor.settings), &Settings::background);
  form.Check(kZoomLock, &Settings::zoomLock);
  form.Check(kSmoothScaling, &Settings::smoothScaling);
  form.Note(kSmoothScalingNote);
  form.Check(kCheckerboard, &Settings::checkerboard);
  form.Check(kApplyOrientation, &Settings::applyOrientation);
  form.Check(kColorManage, &Settings::colorManage);
  form.Check(kPinBars, &Settings::pinBars);
  form.Note(kPinBarsNote);
  form.Check(kSideArrows, &Settings::sideArrows);
  form.Check(kNotices, &Settings::notices);
  return form.Finish();
}

std::unique_ptr<Quarlo::Widget::Widget> PagePages(SettingsEditor& editor) {
  PageForm form(editor);
  form.FormGrid();
  form.Choice(kLayout, TextRun(kFirstLayout, kLayoutCount), &Settings::pageMode);
  // The gap number box is bounded to 0 through 200 by kMinGap and kMaxGap.
  form.Number(kPageGap, kMinGap, kMaxGap, &Settings::pageGap);
  form.Note(kTwoPagesNote);
  form.Check(kRightToLeft, &Settings::rightToLeft);
  form.Check(kCoverAlone, &Settings::coverAlone);
  form.Check(kWideAlone, &Settings::wideAlone);
  return form.Finish();
}

std::unique_ptr<Quarlo::Widget::Widget> PageMouse(SettingsEditor& editor) {
  PageForm form(editor);
  form.FormGrid();
  form.Choice(kWheel, TextRun(kFirstWheel, kWheelCount), &Settings::wheel);
  form.Choice(kDoubleClick, TextRun(kFirstDoubleClick, kDoubleClickCount), &Settings::doubleClick);
  form.Check(kClickSides, &Settings::clickSides);
  form.Note(kMouseWheelZoomNote);
  form.Note(kMouseButtonsNote);
  return form.Finish();
}

std::unique_ptr<Quarlo::Widget::Widget> PageSlideshow(SettingsEditor& editor) {
  PageForm form(editor);
  form.FormGrid();
  form.Number(kSlideSeconds, kMinSlideSeconds, kMaxSlideSeconds, &Settings::slideSeconds);
  form.Check(kSlideLoop, &Settings::slideLoop);
  form.Check(kSlideRandom, &Settings::slideRandom);
  form.Check(kSlideFullscreen, &Settings::slideFullscreen);
  return form.Finish();
}

}  // namespace App
