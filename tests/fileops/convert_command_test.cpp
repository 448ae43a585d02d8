// The Convert images command driven through its dialogs in headless windows: the options dialog, the
// progress dialog while the worker runs, and the summary with "Open folder".

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/picture_list.h"
#include "core/settings.h"
#include "core/strings.h"
#include "fileops/viewer_link.h"
#include "support/fixture_pictures.h"
#include "support/headless_window.h"
#include "support/input_events.h"
#include "support/temp_folder.h"
#include "widget/application.h"
#include "widget/input/button.h"
#include "widget/input/virtual_keys.h"
#include "widget/kit/kit_settings.h"
#include "widget/window.h"

namespace Quarlo::View {
namespace {

namespace W = Quarlo::Widget;

// The trace file and test mode are read once per process, so they are set before anything reads them.
const std::string& TraceFile() {
  static const std::string file = [] {
    std::string path = std::filesystem::temp_directory_path() / ("convert-trace-" + std::to_string(getpid()));
    setenv("QUARLO_VIEW_TRACE", path.c_str(), 1);
    setenv("QUARLO_VIEW_SETTINGS_KEY", "Software\\QuarloViewTest", 1);
    return path;
  }();
  return file;
}

std::string TraceText() {
  std::ifstream in(TraceFile());
  return {std::istreambuf_iterator<char>(in), {}};
}

class FakeViewer : public ViewerLink {
 public:
  PictureList list;
  size_t current = 0;
  bool slideShow = true;
  Settings settings;
  W::Window owner;
  int saves = 0, reloads = 0;

  const PictureList* OpenList() const override { return &list; }
  size_t CurrentIndex() const override { return current; }
  bool SlideShowRunning() const override { return slideShow; }
  void StopSlideShow() override { slideShow = false; }
  W::NativeHandle OwnerWindow() const override { return owner.Handle(); }
  Settings& SettingsRecord() override { return settings; }
  SaveStatus SaveSettings() override {
    ++saves;
    return {};
  }
  void ReloadFolder() override { ++reloads; }
  std::shared_ptr<const LoadedPicture> CurrentPicture() const override { return nullptr; }
  void RemoveItem(size_t) override {}
  void RenameItem(size_t, const std::string&) override {}
  void Notice(const std::string&) override {}
};

// Answers each dialog as it shows: Enter in the options dialog, nothing while converting, and the
// summary's button with the given text.
void AnswerDialogs(std::vector<std::string>& titles, std::string& summaryButton) {
  W::Kit::SettingsRecord().onDialogShown = [&titles, &summaryButton](W::Window& dialog,
                                                                     const std::string& title) {
    titles.push_back(title);
    W::Window* window = &dialog;
    if (title == Text(172)) return;
    const bool summary = titles.size() > 1;
    W::Input::Button* chosen = nullptr;
    if (summary) {
      ForEachInTree(dialog.Root(), [&](W::Widget* w) {
        if (auto* b = dynamic_cast<W::Input::Button*>(w); b && b->Text() == summaryButton) chosen = b;
      });
    }
    W::Application::Instance().Post([window, chosen] {
      if (chosen) return chosen->Click();
      W::Testing::HeadlessWindow::Of(*window).KeyDown(W::Testing::Key(W::Vk::Enter));
    });
  };
}

TEST(ConvertCommandTest, ConvertsTheCurrentPictureAndOpensItsFolder) {
  TraceFile();
  SetKoreanStrings(false);
  Quarlo::Test::TempFolder folder;
  const std::vector<uint8_t> png = Quarlo::Test::EncodePng(Quarlo::Test::RgbaImage::Filled(20, 10, 5, 6, 7));
  folder.AddFile("a.png", std::span<const uint8_t>(png));
  folder.AddFile("b.png", std::span<const uint8_t>(png));
  FakeViewer viewer;
  viewer.owner.Create(W::WindowOptions{});
  viewer.list = OpenSource(folder.Path(), "").list;
  viewer.current = 1;
  viewer.settings.convertFormat = ConvertFormat::Gif;
  std::vector<std::string> titles;
  std::string button = Text(177);
  AnswerDialogs(titles, button);
  RunConvertCommand(viewer);
  W::Kit::SettingsRecord() = W::Kit::KitSettings{};
  EXPECT_FALSE(viewer.slideShow);
  EXPECT_TRUE(std::filesystem::exists(folder.At("b.gif")));
  EXPECT_FALSE(std::filesystem::exists(folder.At("a.gif")));
  EXPECT_EQ(titles, (std::vector<std::string>{"Convert images", "Converting", "Convert images"}));
  EXPECT_EQ(viewer.saves, 1);
  EXPECT_EQ(viewer.reloads, 1);
  const std::string trace = TraceText();
  EXPECT_NE(trace.find("convert 1 to " + folder.Path() + "\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("convert done converted=1 failed=0\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("open " + folder.Path() + "\n"), std::string::npos) << trace;
  std::filesystem::remove(TraceFile());
}

}  // namespace
}  // namespace Quarlo::View
