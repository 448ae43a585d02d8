// The pages of plain preferences: General, View, Pages, Mouse and Slide show.

#include "views/settings/settings_pages.h"

#include <cstdio>

#include "core/text/strings.h"
#include "views/settings/settings_form.h"

namespace App {

using Quarlo::View::BackgroundKind;
using Quarlo::View::Settings;
using Quarlo::View::TextId;

namespace {

// Each count is how many consecutive text ids, from the run's first id, a Choice offers; the item
// index is cast straight to the enum, so each run's order is the enum's value order.
constexpr int kLanguageCount = 3;
constexpr int kEndActionCount = 4;
constexpr int kFitModeCount = 5;
constexpr int kFixedBackgroundCount = 4;
constexpr int kLayoutCount = 3;
constexpr int kWheelCount = 3;
constexpr int kDoubleClickCount = 3;
// Bounds of the two number boxes: page gap 0 to 200, slide time 1 to 3600 seconds.
constexpr int kMinGap = 0;
constexpr int kMaxGap = 200;
constexpr int kMinSlideSeconds = 1;
constexpr int kMaxSlideSeconds = 3600;

}  // namespace

std::vector<std::string> BackgroundItems(const Settings& settings) {
  std::vector<std::string> items = TextRun(TextId::FirstBackground, kFixedBackgroundCount);
  // The custom item exists only while the setting is already Custom, at index 4 after the fixed
  // ones; otherwise the choice has just four items and Custom cannot be picked here.
  if (settings.background == BackgroundKind::Custom) {
    char hex[16];
    // Only the low 24 bits are shown, as six uppercase zero-padded hex digits: 0x202020 gives
    // 202020 and 0x12345678 gives 345678; sixteen bytes hold the six digits and the terminator.
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(settings.customBackground) & 0xFFFFFFu);
    items.push_back(Quarlo::View::FormatText(TextId::CustomBackground, {hex}));
  }
  return items;
}

std::unique_ptr<Quarlo::Widget::Widget> PageGeneral(SettingsEditor& editor) {
  PageForm form(editor);
  // Each page opens its grid first, so the choices and numbers sit above the check boxes and notes
  // that follow.
  form.FormGrid();
  // Item i stores enum value i; the theme items are listed one by one in that same order.
  form.Choice(TextId::Language, TextRun(TextId::SameAsSystem, kLanguageCount), &Settings::language);
  form.Choice(TextId::Theme,
              {Quarlo::View::Text(TextId::SameAsSystem), Quarlo::View::Text(TextId::LightTheme),
               Quarlo::View::Text(TextId::DarkTheme)},
              &Settings::theme);
  form.Choice(TextId::EndAction, TextRun(TextId::FirstEndAction, kEndActionCount), &Settings::endAction);
  form.Check(TextId::SingleWindow, &Settings::singleWindow);
  form.Check(TextId::ConfirmDelete, &Settings::confirmDelete);
  form.Check(TextId::EscCloses, &Settings::escCloses);
  // A note follows the check box it explains, since notes and checks go onto the page in call
  // order.
  form.Note(TextId::EscClosesNote);
  form.Check(TextId::ResumeReading, &Settings::resumeReading);
  return form.Finish();
}

std::unique_ptr<Quarlo::Widget::Widget> PageView(SettingsEditor& editor) {
  PageForm form(editor);
  form.FormGrid();
  form.Choice(TextId::InitialSize, TextRun(TextId::FirstFitMode, kFitModeCount), &Settings::fitMode);
  // The custom colour is not edited here: its item only keeps a custom background chosen.
  form.Choice(TextId::Background, BackgroundItems(editor.settings), &Settings::background);
  form.Check(TextId::ZoomLock, &Settings::zoomLock);
  form.Check(TextId::SmoothScaling, &Settings::smoothScaling);
  form.Note(TextId::SmoothScalingNote);
  form.Check(TextId::Checkerboard, &Settings::checkerboard);
  form.Check(TextId::ApplyOrientation, &Settings::applyOrientation);
  form.Check(TextId::ColorManage, &Settings::colorManage);
  form.Check(TextId::PinBars, &Settings::pinBars);
  form.Note(TextId::PinBarsNote);
  form.Check(TextId::SideArrows, &Settings::sideArrows);
  form.Check(TextId::Notices, &Settings::notices);
  return form.Finish();
}

std::unique_ptr<Quarlo::Widget::Widget> PagePages(SettingsEditor& editor) {
  PageForm form(editor);
  form.FormGrid();
  form.Choice(TextId::PageLayout, TextRun(TextId::FirstPageLayout, kLayoutCount), &Settings::pageMode);
  // The gap box accepts 0 to 200; the reader made here copies it back into pageGap on OK.
  form.Number(TextId::PageGap, kMinGap, kMaxGap, &Settings::pageGap);
  form.Note(TextId::TwoPagesNote);
  form.Check(TextId::RightToLeft, &Settings::rightToLeft);
  form.Check(TextId::FollowBookDirection, &Settings::followBookDirection);
  form.Check(TextId::CoverAlone, &Settings::coverAlone);
  form.Check(TextId::WideAlone, &Settings::wideAlone);
  return form.Finish();
}

std::unique_ptr<Quarlo::Widget::Widget> PageMouse(SettingsEditor& editor) {
  PageForm form(editor);
  form.FormGrid();
  form.Choice(TextId::MouseWheel, TextRun(TextId::FirstWheelAction, kWheelCount), &Settings::wheel);
  form.Choice(TextId::DoubleClick, TextRun(TextId::FirstDoubleClickAction, kDoubleClickCount),
              &Settings::doubleClick);
  form.Check(TextId::ClickSides, &Settings::clickSides);
  // These two lines only inform: the page's commit action reads the two choices and the check box.
  form.Note(TextId::CtrlWheelZoomLine);
  form.Note(TextId::MouseButtonsLine);
  return form.Finish();
}

std::unique_ptr<Quarlo::Widget::Widget> PageSlideshow(SettingsEditor& editor) {
  PageForm form(editor);
  form.FormGrid();
  form.Number(TextId::SlideSeconds, kMinSlideSeconds, kMaxSlideSeconds, &Settings::slideSeconds);
  form.Check(TextId::SlideLoop, &Settings::slideLoop);
  form.Check(TextId::SlideRandom, &Settings::slideRandom);
  form.Check(TextId::SlideFullscreen, &Settings::slideFullscreen);
  return form.Finish();
}

}  // namespace App
