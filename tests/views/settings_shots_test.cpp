// Every page of the settings dialog drawn through the real canvas in both languages, both themes and at
// 100 % and 200 %: the PNG files (in $QUARLO_VIEW_TEST_SHOTS when set, else a temporary folder) are for
// people to look at; the test itself checks that no text of the shown page is cut off.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tools/shots/window_image.h"
#include "views/settings/file_type_access.h"
#include "views/settings_fixture.h"
#include "widget/input/check_box.h"
#include "widget/pixel_image.h"
#include "widget/theme.h"

namespace App {
namespace {

using namespace Testing;
using Quarlo::View::Settings;
namespace W = Quarlo::Widget;

const auto* const kHome = ::testing::AddGlobalTestEnvironment(new SettingsHome);

// A registration with the extensions a typical system offers, nothing registered, the menu for images on.
class ShownFileTypes : public FileTypeAccess {
 public:
  std::vector<std::string> Extensions() const override {
    return {"avif", "bmp",  "cbz", "dib", "gif", "heic", "heif", "ico",  "jfif",
            "jpe",  "jpeg", "jpg", "jxl", "png", "tif",  "tiff", "webp", "zip"};
  }
  bool IsRecommended(const std::string& x) const override { return x != "zip" && x != "dib" && x != "jxl"; }
  std::vector<std::string> Registered() const override { return {}; }
  ExplorerMenuFlags ExplorerMenu() const override { return {true, false, false, false}; }
  bool RegisterTypes(const std::vector<std::string>&, const std::string&, const std::string&) override {
    return true;
  }
  bool UnregisterAll() override { return true; }
  bool SetExplorerMenu(const ExplorerMenuFlags&, const std::string&) override { return true; }
  bool OpenDefaultApps() override { return true; }
  void NotifyAssociationsChanged() override {}
};

std::string ShotFolder() {
  const char* folder = std::getenv("QUARLO_VIEW_TEST_SHOTS");
  return folder != nullptr && *folder != 0 ? std::string(folder) : Home().Path();
}

void Save(const W::PixelImage& image, const std::string& name) {
  const std::vector<uint8_t> png = W::EncodeImage(image, {});
  ASSERT_FALSE(png.empty());
  std::ofstream(ShotFolder() + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

// Texts of the page that are narrower than they ask to be, or stick out of the page at the right.
std::vector<std::string> CutTexts(SettingsDialog& dialog, SettingsPage page) {
  W::Widget& container = dialog.PageContainer(page);
  const W::Rect area = container.ScreenBounds();
  std::vector<std::string> cut;
  W::ForEachInTree(&container, [&](W::Widget* w) {
    const bool text = dynamic_cast<W::Input::Label*>(w) || dynamic_cast<W::Input::CheckBox*>(w) ||
                      dynamic_cast<W::Input::Button*>(w);
    if (!text || !w->IsVisibleInTree()) return;
    const W::Rect bounds = w->ScreenBounds();
    const float desired = w->DesiredSize().width - w->Margin().left - w->Margin().right;
    if (w->ActualSize().width + 0.5f < desired || bounds.x + bounds.width > area.x + area.width + 0.5f) {
      cut.push_back(w->AccessibleName());
    }
  });
  return cut;
}

TEST(SettingsShots, EveryPageInBothLanguagesThemesAndScales) {
  ShownFileTypes types;
  Settings live;
  live.background = Quarlo::View::BackgroundKind::Custom;
  live.albums[0] = "/home/me/Pictures/Favourites";
  for (const bool korean : {false, true}) {
    Quarlo::View::SetKoreanStrings(korean);
    for (const bool dark : {false, true}) {
      for (const float dpi : {96.0f, 192.0f}) {
        SettingsDialog dialog(live, SampleShortcuts(), &types, SettingsPage::General);
        for (size_t index = 0; index < kSettingsPageCount; ++index) {
          const auto page = static_cast<SettingsPage>(index);
          dialog.ShowPage(page);
          W::WindowImageOptions options;
          options.size = W::Size{940, 0};
          options.dpi = dpi;
          options.theme = dark ? W::Theme::Dark(W::kDefaultAccent) : W::Theme::Light(W::kDefaultAccent);
          const W::PixelImage image = W::RenderWindowToImage(dialog, options);
          ASSERT_EQ(image.width, static_cast<int>(940 * dpi / 96));
          const std::string name = std::string("settings-") + std::to_string(index) +
                                   (korean ? "-ko" : "-en") + (dark ? "-dark" : "-light") +
                                   (dpi > 96 ? "-200" : "-100") + ".png";
          Save(image, name);
          EXPECT_EQ(CutTexts(dialog, page), std::vector<std::string>{}) << name;
        }
      }
    }
  }
  Quarlo::View::SetKoreanStrings(false);
}

}  // namespace
}  // namespace App
