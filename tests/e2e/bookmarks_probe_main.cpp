// Pictures of the bookmark dialog for people to look at: with no bookmark, with a few, and with long Korean
// names that must be cut short, in both languages and both themes, written as PNG into the folder that
// QUARLO_VIEW_SHOTS names ("bookmarks-KIND-LANGUAGE-THEME.png"). Each picture is traced as "shot PATH".

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/bookmarks_dialog.h"
#include "core/env_switches.h"
#include "core/settings/settings.h"
#include "core/text/strings.h"
#include "core/trace.h"
#include "tools/shots/gallery.h"
#include "tools/shots/window_image.h"
#include "widget/application.h"
#include "widget/kit/kit_settings.h"
#include "widget/theme.h"
#include "widget/toolkit_language.h"
#include "widget/window.h"

namespace {

using namespace Quarlo::Widget;
using Quarlo::View::Bookmark;
using Quarlo::View::Trace;

// 2024-05-06 07:08 UTC and some days later, as FILETIMEs.
constexpr int64_t kMay = 133'594'528'800'000'000;
// FILETIME counts 100-nanosecond ticks, so a day is 86,400 seconds times 10,000,000 ticks; the
// bookmarks add whole days to kMay so their times differ.
constexpr int64_t kDay = 864'000'000'000;

// One picture set: its name goes into the PNG file name, and its bookmarks are what the dialog is
// shown with.
struct Kind {
  const char* name;
  std::vector<Bookmark> bookmarks;
};

// Three sets. "empty" has no bookmark, "few" has three with one time of 0, and "korean" has long
// Korean folder and file names.
std::vector<Kind> Kinds() {
  const std::string home = "/home/me/Pictures";
  const std::string longFolder = home + "/2024 여름 휴가 제주도 가족 여행 사진 모음 (원본, 보정 전)";
  return {
      {"empty", {}},
      {"few",
       {{home + "/holiday", home + "/holiday/IMG_0042.jpg", kMay + 3 * kDay},
        {home + "/comics/Chapter 12.cbz", "pages/017.png", kMay + kDay},
        {home + "/scans", home + "/scans/receipt.png", 0}}},
      {"korean",
       {{longFolder, longFolder + "/협재 해수욕장에서 노을을 바라보며 찍은 아주 긴 이름의 사진 파일.jpg",
         kMay},
        {home + "/만화/원피스 1001화부터 1050화까지 모음집.cbz",
         "제1001화/표지 그림과 작가의 말이 함께 있는 페이지.webp", kMay + kDay},
        {home + "/가족", home + "/가족/돌잔치.png", kMay + 2 * kDay}}},
  };
}

}  // namespace

int main() {
  AppOptions options;
  options.name = "QuarloBookmarksProbe";
  options.parkWindows = Quarlo::View::Env().parkWindows;
  if (!Application::Instance().Initialize(options)) {
    Trace("no display");
    return 1;
  }
  // Without a folder there is nowhere to write the pictures, so the probe exits with 2, apart from
  // the 1 used when there is no display.
  const std::string folder = Quarlo::View::Env().shots;
  if (folder.empty()) return 2;
  std::filesystem::create_directories(folder);
  const std::pair<const char*, Theme> themes[] = {{"light", Theme::Light(kDefaultAccent)},
                                                  {"dark", Theme::Dark(kDefaultAccent)}};
  std::string current;
  const Theme* theme = nullptr;
  // Every dialog opens at x = -30000, far outside the screen, so it can be rendered without
  // showing on the desktop.
  Kit::SettingsRecord().adjustDialogOptions = [](WindowOptions& dialog) {
    dialog.hasPosition = true;
    dialog.position = Point{-30000, 0};
  };
  // The render is posted so it runs from the event loop after the dialog is shown. It reads
  // current and theme by reference, which still hold the values of the loop step that opened the
  // dialog. EndModal(2) then closes the dialog, so ShowBookmarksDialog returns and the loop moves
  // on.
  Kit::SettingsRecord().onDialogShown = [&](Window& dialog, const std::string&) {
    Window* shown = &dialog;
    Application::Instance().Post([shown, &current, &theme] {
      WindowImageOptions image;
      image.size = Size{shown->ClientSize().width, 0};
      image.theme = *theme;
      Trace(Detail::WritePngFile(RenderWindowToImage(*shown, image), current) ? "shot " + current
                                                                              : "shot failed " + current);
      shown->EndModal(2);
    });
  };
  // Two languages times three kinds times two themes gives twelve pictures.
  for (const char* language : {"en", "ko"}) {
    const bool korean = std::string_view(language) == "ko";
    Quarlo::View::SetKoreanStrings(korean);
    SetToolkitLanguage(korean ? ToolkitLanguageId::Korean : ToolkitLanguageId::English);
    for (Kind& kind : Kinds()) {
      for (const auto& entry : themes) {
        theme = &entry.second;
        current = fmt::format("{}/bookmarks-{}-{}-{}.png", folder, kind.name, language, entry.first);
        // "Ctrl+D" is passed only for the set with no bookmark.
        App::ShowBookmarksDialog(nullptr, kind.bookmarks, kind.bookmarks.empty() ? "Ctrl+D" : "");
      }
    }
  }
  Trace("shots written");
  return 0;
}
