// The Convert images command driven through its dialogs in headless windows: the options dialog, the
// progress dialog while the worker runs (its label, its Cancel), the summary with "Open folder", and
// whether the window reads its folder again afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/settings/settings.h"
#include "core/sources/picture_list.h"
#include "core/text/strings.h"
#include "fileops/convert_job.h"
#include "fileops/convert_run.h"
#include "fileops/file_test_viewer.h"
#include "fileops/viewer_link.h"
#include "support/fixture_pictures.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"
#include "widget/input/label.h"
#include "widget/input/radio_button.h"

namespace Quarlo::View {
namespace {

namespace W = Quarlo::Widget;
namespace Fx = Quarlo::Test;
using Testing::ClickButton;
using Testing::DialogAction;
using Testing::DialogScript;
using Testing::Find;
using Testing::PressEnter;
using Testing::WhenALabelReads;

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

// The dialogs are answered by their English texts, which the tests look up before they run.
class English : public ::testing::Environment {
  void SetUp() override { SetKoreanStrings(false); }
};
const auto* const kEnglish = ::testing::AddGlobalTestEnvironment(new English);

std::string TraceText() {
  std::ifstream in(TraceFile());
  return {std::istreambuf_iterator<char>(in), {}};
}

// The trace lines written while it lives; the file is removed with the last one.
class TraceWatch {
 public:
  TraceWatch() : start_(TraceText().size()) {}
  ~TraceWatch() { std::filesystem::remove(TraceFile()); }
  std::string Written() const { return TraceText().substr(start_); }

 private:
  size_t start_;
};

class FakeViewer : public ViewerLink {
 public:
  PictureList list;
  size_t current = 0;
  bool slideShow = true;
  Settings settings;
  W::Window owner;
  int saves = 0, reloads = 0;

  FakeViewer() { owner.Create(W::WindowOptions{}); }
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

enum class Sample { Good, Damaged, Slow, SlowNoWebp };

// Slow pictures keep the worker busy long enough for a dialog's answer to arrive while it converts them.
std::vector<uint8_t> SampleBytes(Sample sample) {
  switch (sample) {
    case Sample::Good:
      return Fx::EncodePng(Fx::RgbaImage::Filled(20, 10, 5, 6, 7));
    case Sample::Damaged: {
      std::vector<uint8_t> bytes = Fx::EncodePng(Fx::RgbaImage::Filled(20, 10, 5, 6, 7));
      bytes.resize(8);  // the signature, nothing after it
      return bytes;
    }
    case Sample::Slow:
      return Fx::EncodePng(Fx::RgbaImage::Photo(2400, 1600));
    case Sample::SlowNoWebp:  // WebP holds at most 16,383 pixels a side: this fails once it is decoded
      return Fx::EncodePng(Fx::RgbaImage::Filled(20000, 500, 10, 20, 30));
  }
  return {};
}

// The pictures as "p1.png", "p2.png", ... in the folder, or in the archive "book.cbz" there; the opened
// list.
PictureList MakeSource(Fx::TempFolder& folder, const std::vector<Sample>& samples, bool archive) {
  std::vector<Fx::ZipTestEntry> entries;
  for (size_t i = 0; i < samples.size(); ++i) {
    const std::string name = "p" + std::to_string(i + 1) + ".png";
    if (archive) {
      entries.push_back({name, SampleBytes(samples[i])});
    } else {
      folder.AddFile(name, std::span<const uint8_t>(SampleBytes(samples[i])));
    }
  }
  const std::string location =
      archive ? folder.AddFile("book.cbz", std::span<const uint8_t>(Fx::BuildZip(entries).bytes))
              : folder.Path();
  OpenedSource opened = OpenSource(location, "");
  EXPECT_TRUE(opened.outcome.succeeded);
  return opened.list;
}

// Picks "All N images in this folder", then converts with Enter.
DialogAction ConvertAll(size_t count) {
  return [count](W::Window& dialog) {
    const std::string text = FormatText(TextId::ConvertAllInFolder, {std::to_string(count)});
    auto* all = Find<W::Input::RadioButton>(
        dialog, [&](W::Input::RadioButton* radio) { return radio->Text() == text; });
    ASSERT_NE(all, nullptr) << text;
    all->Click();
    PressEnter()(dialog);
  };
}

DialogAction LetItRun() {
  return [](W::Window&) {};
}

TEST(ConvertCommandTest, ConvertsTheCurrentPictureAndOpensItsFolder) {
  TraceWatch trace;
  Fx::TempFolder folder;
  FakeViewer viewer;
  viewer.list = MakeSource(folder, {Sample::Good, Sample::Good}, false);
  viewer.current = 1;
  viewer.settings.convertFormat = ConvertFormat::Gif;
  DialogScript script({PressEnter(), LetItRun(), ClickButton(Text(TextId::OpenOutputFolder))});
  RunConvertCommand(viewer);
  EXPECT_FALSE(viewer.slideShow);
  EXPECT_TRUE(std::filesystem::exists(folder.At("p2.gif")));
  EXPECT_FALSE(std::filesystem::exists(folder.At("p1.gif")));
  std::vector<std::string> titles;
  for (const Testing::ShownDialog& shown : script.Shown()) titles.push_back(shown.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Convert images", "Converting", "Convert images"}));
  EXPECT_EQ(viewer.saves, 1);
  EXPECT_EQ(viewer.reloads, 1);
  const std::string written = trace.Written();
  EXPECT_NE(written.find("convert 1 to " + folder.Path() + "\n"), std::string::npos) << written;
  EXPECT_NE(written.find("convert done converted=1 failed=0\n"), std::string::npos) << written;
  EXPECT_NE(written.find("convert summary information | 1 images were converted.\n"), std::string::npos)
      << written;
  EXPECT_NE(written.find("open " + folder.Path() + "\n"), std::string::npos) << written;
}

// "Another folder" takes only an absolute path: a relative one would be resolved against the folder the
// viewer was started in, so it names no folder, even when one of that name is there, and nothing is
// converted.
TEST(ConvertCommandTest, ARelativeOtherFolderNamesNoFolder) {
  TraceWatch trace;
  Fx::TempFolder folder;
  std::filesystem::create_directory(folder.At("out"));
  const std::filesystem::path started = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  FakeViewer viewer;
  viewer.list = MakeSource(folder, {Sample::Good}, false);
  viewer.settings.convertFolder = "out";
  bool noteShown = false;
  // Enter is refused with the note that asks for a folder; Cancel then closes the dialog.
  DialogScript script({[&noteShown](W::Window& dialog) {
    PressEnter()(dialog);
    const auto* note = Find<W::Input::Label>(
        dialog, [](W::Input::Label* label) { return label->Text() == Text(TextId::ChooseSaveFolder); });
    noteShown = note && note->IsVisible();
    ClickButton(Text(TextId::Cancel))(dialog);
  }});
  RunConvertCommand(viewer);
  std::filesystem::current_path(started);
  EXPECT_TRUE(noteShown);
  EXPECT_TRUE(std::filesystem::is_empty(folder.At("out")));
  EXPECT_EQ(trace.Written().find("convert 1 to"), std::string::npos) << trace.Written();
  EXPECT_EQ(script.Shown().size(), 1u);
}

TEST(ConvertCommandTest, TheProgressLabelMovesAndCancelStopsAfterThePictureInProgress) {
  TraceWatch trace;
  Fx::TempFolder folder;
  ConvertSource source;
  source.items =
      MakeSource(folder, {Sample::Good, Sample::Good, Sample::Slow, Sample::Good, Sample::Good}, false).items;
  source.folder = folder.Path();
  ConvertOptions options;
  options.format = ConvertFormat::Gif;
  const std::shared_ptr<ConvertJob> job = MakeConvertJob(source, options, true);
  // Cancel is clicked once the label names the slow third picture, read as it was then.
  std::vector<std::string> atCancel;
  DialogScript script({WhenALabelReads("p3.png",
                                       [&atCancel](W::Window& dialog) {
                                         atCancel = Testing::LabelTexts(dialog);
                                         ClickButton(Text(TextId::Cancel))(dialog);
                                       }),
                       ClickButton(Text(TextId::Close))});
  W::Window owner;
  owner.Create(W::WindowOptions{});
  // The third picture was in progress when Cancel was clicked: it is finished, and nothing after it starts.
  EXPECT_EQ(RunConvertJob(owner.Handle(), job), 3u);
  EXPECT_EQ(job->done.load(), 3u);
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[0].title, "Converting");
  EXPECT_EQ(script.Shown()[0].texts, std::vector<std::string>{"1 / 5: p1.png"});
  EXPECT_EQ(atCancel, std::vector<std::string>{"3 / 5: p3.png"});
  const std::string cancelled = "Conversion canceled. 3 images were converted before that.";
  EXPECT_EQ(script.Shown()[1].texts, std::vector<std::string>{cancelled});
  const std::string written = trace.Written();
  EXPECT_NE(written.find("convert done converted=3 failed=0\n"), std::string::npos) << written;
  EXPECT_NE(written.find("convert summary information | " + cancelled + "\n"), std::string::npos) << written;
  EXPECT_EQ(Quarlo::Test::NamesIn(folder.Path()),
            (std::vector<std::string>{"p1.gif", "p1.png", "p2.gif", "p2.png", "p3.gif", "p3.png", "p4.png",
                                      "p5.png"}));
}

// The window reads its folder again only when a picture was converted into it: not after a run that
// converted nothing, cancelled or not, and never for an archive, whose folder the list does not show.
TEST(ConvertCommandTest, TheFolderIsReadAgainOnlyWhenAPictureWasConvertedIntoIt) {
  struct Case {
    const char* what;
    std::vector<Sample> pictures;
    bool archive;
    ConvertFormat format;
    std::vector<DialogAction> answers;
    const char* summary;  // the run's last trace line; empty when nothing ran
    int reloads;
  };
  const DialogAction cancel = ClickButton(Text(TextId::Cancel)), close = ClickButton(Text(TextId::Close));
  // The label names the second picture once the first is done: the worker has started on it, and a cancel
  // then lets it finish and starts no other. (A cancel at once may come before the worker starts at all.)
  const DialogAction cancelAtSecond = WhenALabelReads("p2.png", cancel);
  const Case cases[] = {
      {"converted",
       {Sample::Good},
       false,
       ConvertFormat::Jpeg,
       {PressEnter(), LetItRun(), close},
       "convert summary information | 1 images were converted.",
       1},
      {"the one picture is damaged",
       {Sample::Damaged, Sample::Good},
       false,
       ConvertFormat::Jpeg,
       {PressEnter(), LetItRun(), close},
       "convert summary warning | 0 images were converted and 1 failed.\\nFirst failure: p1.png",
       0},
      {"cancelled while the second picture fails",
       {Sample::Damaged, Sample::SlowNoWebp, Sample::Good},
       false,
       ConvertFormat::WebP,
       {ConvertAll(3), cancelAtSecond, close},
       "convert summary warning | Conversion canceled. 0 images were converted before that.",
       0},
      {"cancelled after two pictures",
       {Sample::Good, Sample::Slow, Sample::Good},
       false,
       ConvertFormat::Jpeg,
       {ConvertAll(3), cancelAtSecond, close},
       "convert summary information | Conversion canceled. 2 images were converted before that.",
       1},
      {"a picture of an archive",
       {Sample::Good},
       true,
       ConvertFormat::Jpeg,
       {PressEnter(), LetItRun(), close},
       "convert summary information | 1 images were converted.",
       0},
      {"the options dialog cancelled", {Sample::Good}, false, ConvertFormat::Jpeg, {cancel}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TraceWatch trace;
    Fx::TempFolder folder;
    FakeViewer viewer;
    viewer.list = MakeSource(folder, c.pictures, c.archive);
    viewer.settings.convertFormat = c.format;
    DialogScript script(c.answers);
    RunConvertCommand(viewer);
    EXPECT_EQ(script.Shown().size(), c.answers.size());
    EXPECT_EQ(viewer.reloads, c.reloads);
    const std::string written = trace.Written();
    const size_t last = written.rfind("convert ");
    EXPECT_EQ(last == std::string::npos ? "" : written.substr(last),
              *c.summary ? c.summary + std::string("\n") : "")
        << written;
  }
}

}  // namespace
}  // namespace Quarlo::View
