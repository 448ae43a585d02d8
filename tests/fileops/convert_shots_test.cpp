// The conversion's dialogs drawn through the real canvas in both languages, both themes and at 100 % and
// 200 %: the options dialog with each output format (and so each format's note) and each resize mode, the
// progress dialog during a run, and the summary after a run with a failure and after a cancel. The PNG
// files (in $QUARLO_VIEW_TEST_SHOTS when set, else a temporary folder) are for people to look at; the test
// itself checks that no text is cut off and that the controls after the captions start in one column.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "core/text/strings.h"
#include "fileops/convert_dialog.h"
#include "fileops/convert_job.h"
#include "fileops/convert_run.h"
#include "fileops/file_test_viewer.h"
#include "support/fixture_pictures.h"
#include "support/temp_folder.h"
#include "tools/shots/window_image.h"
#include "widget/input/check_box.h"
#include "widget/input/combo_box.h"
#include "widget/input/number_box.h"
#include "widget/kit/dialog_builder.h"
#include "widget/pixel_image.h"

namespace Quarlo::View {
namespace {

namespace W = Quarlo::Widget;
namespace Fx = Quarlo::Test;
using Testing::ClickButton;
using Testing::DialogAction;
using Testing::DialogScript;
using Testing::WhenALabelReads;

class ShotFolder {
 public:
  const std::string& Path() const { return path_; }

 private:
  Fx::TempFolder fallback_;
  std::string path_ = [this] {
    const char* folder = std::getenv("QUARLO_VIEW_TEST_SHOTS");
    return folder != nullptr && *folder != 0 ? std::string(folder) : fallback_.Path();
  }();
};

void Save(const W::PixelImage& image, const std::string& path) {
  const std::vector<uint8_t> png = W::EncodeImage(image, {});
  ASSERT_FALSE(png.empty());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

bool ShowsText(W::Widget* w) {
  return dynamic_cast<W::Input::Label*>(w) || dynamic_cast<W::Input::CheckBox*>(w) ||
         dynamic_cast<W::Input::Button*>(w);
}

// Texts of the dialog that are narrower than they ask to be, or stick out of its content at the right.
std::vector<std::string> CutTexts(W::Window& dialog) {
  const W::Rect area = dialog.Root()->ScreenBounds();
  const float right = area.x + area.width;
  std::vector<std::string> cut;
  W::ForEachInTree(dialog.Root(), [&](W::Widget* w) {
    if (!ShowsText(w) || !w->IsVisibleInTree()) return;
    const W::Rect bounds = w->ScreenBounds();
    const float desired = w->DesiredSize().width - w->Margin().left - w->Margin().right;
    if (w->ActualSize().width + 0.5f < desired || bounds.x + bounds.width > right + 0.5f)
      cut.push_back(w->AccessibleName());
  });
  return cut;
}

// Where the controls that follow a line's caption start: one column, so one value.
std::vector<float> ControlColumns(W::Window& dialog) {
  std::vector<float> columns;
  W::ForEachInTree(dialog.Root(), [&](W::Widget* w) {
    if (!w->IsVisibleInTree() || !w->Parent()) return;
    if (!dynamic_cast<W::Input::ComboBox*>(w) && !dynamic_cast<W::Input::NumberBox*>(w)) return;
    std::vector<W::Widget*> before;
    for (const auto& sibling : w->Parent()->Children()) {
      if (sibling.get() == w) break;
      if (sibling->IsVisible()) before.push_back(sibling.get());
    }
    if (before.size() == 1 && dynamic_cast<W::Input::Label*>(before[0]))
      columns.push_back(w->ScreenBounds().x);
  });
  std::sort(columns.begin(), columns.end());
  columns.erase(
      std::unique(columns.begin(), columns.end(), [](float a, float b) { return std::abs(a - b) < 0.5f; }),
      columns.end());
  return columns;
}

// Draws the running dialog as it is now in both themes and at both scales, as NAME-LANG-THEME-SCALE.png,
// and checks each picture's texts; then answers it with then.
DialogAction Shoot(const ShotFolder& shots, const std::string& name, bool korean, DialogAction then) {
  return [&shots, name, korean, then](W::Window& dialog) {
    const float width = dynamic_cast<W::Kit::DialogBuilder&>(dialog).DialogWidth();
    for (const bool dark : {false, true}) {
      for (const float dpi : {96.0f, 192.0f}) {
        W::WindowImageOptions options;
        options.size = W::Size{width, 0};
        options.dpi = dpi;
        options.theme = dark ? W::Theme::Dark(W::kDefaultAccent) : W::Theme::Light(W::kDefaultAccent);
        const W::PixelImage image = W::RenderWindowToImage(dialog, options);
        EXPECT_EQ(image.width, static_cast<int>(width * dpi / 96));
        const std::string file = name + (korean ? "-ko" : "-en") + (dark ? "-dark" : "-light") +
                                 (dpi > 96 ? "-200" : "-100") + ".png";
        Save(image, shots.Path() + "/" + file);
        EXPECT_EQ(CutTexts(dialog), std::vector<std::string>{}) << file;
        EXPECT_LE(ControlColumns(dialog).size(), 1u) << file;
      }
    }
    then(dialog);
  };
}

DialogAction CloseIt() {
  return [](W::Window& dialog) { dialog.EndModal(W::Kit::kDialogClosed); };
}

const char* const kFormatNames[] = {"jpeg", "png", "webp", "bmp", "tiff", "gif"};
const char* const kResizeNames[] = {"keep", "long-side", "percentage", "box"};

TEST(ConvertShots, EveryDialogInBothLanguagesThemesAndScales) {
  ShotFolder shots;
  Fx::TempFolder pictures;
  const std::vector<uint8_t> good = Fx::EncodePng(Fx::RgbaImage::Filled(20, 10, 5, 6, 7));
  ConvertSource source;
  source.folder = pictures.Path();
  for (const char* name : {"IMG_0001.png", "IMG_0002.png", "IMG_0003 summer holiday at the lake.png"})
    source.items.push_back({name, pictures.AddFile(name, std::span<const uint8_t>(good)), 0, 0, 0});
  W::Window owner;
  owner.Create(W::WindowOptions{});
  for (const bool korean : {false, true}) {
    SetKoreanStrings(korean);
    for (int format = 0; format < 6; ++format) {
      ConvertOptions options;
      options.format = ConvertFormat(format);
      DialogScript script(
          {Shoot(shots, std::string("convert-format-") + kFormatNames[format], korean, CloseIt())});
      EXPECT_FALSE(AskConvertOptions(owner.Handle(), options, source));
      EXPECT_EQ(script.Shown().size(), 1u);
    }
    for (int mode = 0; mode < 4; ++mode) {
      ConvertOptions options;
      options.format = ConvertFormat::WebP;  // the quality line and the lossless choice show too
      options.resize = ConvertResize(mode);
      options.folder = "/home/me/Pictures/Converted";
      DialogScript script(
          {Shoot(shots, std::string("convert-resize-") + kResizeNames[mode], korean, CloseIt())});
      EXPECT_FALSE(AskConvertOptions(owner.Handle(), options, source));
      EXPECT_EQ(script.Shown().size(), 1u);
    }
    // A run of the three pictures with a slow one second: the progress dialog is drawn while that one
    // converts, then cancelled; the summary says so.
    {
      Fx::TempFolder folder;
      ConvertSource slow = source;
      slow.folder = folder.Path();
      slow.items[1].path = folder.AddFile(
          "slow.png", std::span<const uint8_t>(Fx::EncodePng(Fx::RgbaImage::Photo(2400, 1600))));
      ConvertOptions options;
      options.format = ConvertFormat::Gif;
      DialogScript script(
          {WhenALabelReads(slow.items[1].name,
                           Shoot(shots, "convert-progress", korean, ClickButton(Text(TextId::Cancel)))),
           Shoot(shots, "convert-summary-cancelled", korean, ClickButton(Text(TextId::Close)))});
      EXPECT_EQ(RunConvertJob(owner.Handle(), MakeConvertJob(slow, options, true)), 2u);
      EXPECT_EQ(script.Shown().size(), 2u);
    }
    // A run where one picture fails: the summary warns and names it.
    {
      Fx::TempFolder folder;
      ConvertSource failing = source;
      failing.folder = folder.Path();
      failing.items[2].path = folder.AddFile(failing.items[2].name, "not a picture");
      DialogScript script({DialogAction([](W::Window&) {}),
                           Shoot(shots, "convert-summary-failed", korean, ClickButton(Text(TextId::Close)))});
      EXPECT_EQ(RunConvertJob(owner.Handle(), MakeConvertJob(failing, ConvertOptions{}, true)), 2u);
      EXPECT_EQ(script.Shown().size(), 2u);
    }
  }
  SetKoreanStrings(false);
}

}  // namespace
}  // namespace Quarlo::View
