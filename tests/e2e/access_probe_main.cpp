// The accessibility probe: one window of toolkit controls (two buttons and a disabled one, a text box, a text
// box holding a Korean file name, a password box, a check box, a tile list of three pictures, the second
// current, and a text list of 300 rows) that traces what is done to them, for the end-to-end test that
// drives it through AT-SPI as a screen reader would.

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "core/trace.h"
#include "widget/application.h"
#include "widget/input/button.h"
#include "widget/input/check_box.h"
#include "widget/input/text_box.h"
#include "widget/list/text_list.h"
#include "widget/list/tile_data_source.h"
#include "widget/list/tile_view.h"
#include "widget/stack.h"
#include "widget/window.h"

namespace {

using namespace Quarlo::Widget;
using Quarlo::View::Trace;

class Pictures : public List::ITileDataSource {
 public:
  int64_t Count() override { return static_cast<int64_t>(names_.size()); }
  std::string_view Title(int64_t index) override { return names_[static_cast<size_t>(index)]; }
  Bitmap Thumbnail(int64_t, int, int) override { return {}; }
  void VisibleRangeChanged(int64_t, int64_t) override {}

 private:
  std::vector<std::string> names_{"apple.png", "banana.jpg", "cherry.webp"};
};

}  // namespace

int main() {
  AppOptions options;
  options.name = "QuarloAccessProbe";
  if (!Application::Instance().Initialize(options)) {
    Trace("no display");
    return 1;
  }
  Pictures pictures;
  Window window;
  auto* column = window.SetRoot(std::make_unique<Stack>(true, 8.0f));
  for (const char* label : {"Previous image", "Next image"}) {
    auto* button = column->AddChild(std::make_unique<Input::Button>(label));
    button->onClick = [label] { Trace(fmt::format("clicked {}", label)); };
  }
  auto* disabled = column->AddChild(std::make_unique<Input::Button>("Delete"));
  disabled->onClick = [] { Trace("clicked Delete"); };
  disabled->SetEnabled(false);
  auto* text = column->AddChild(std::make_unique<Input::TextBox>("first text"));
  text->SetAccessibleName("Folder");
  auto* rename = column->AddChild(std::make_unique<Input::TextBox>("사진 한 장.jpg"));
  rename->SetAccessibleName("Rename");
  auto* secret = column->AddChild(std::make_unique<Input::TextBox>("hunter2"));
  secret->SetAccessibleName("Password");
  secret->SetPassword(true);
  auto* check = column->AddChild(std::make_unique<Input::CheckBox>("Loop"));
  check->onStateChanged = [](Input::CheckState state) {
    Trace(fmt::format("check {}", static_cast<int>(state)));
  };
  auto* tiles = column->AddChild(std::make_unique<List::TileView>());
  tiles->SetHeight(200);
  tiles->SetDataSource(&pictures);
  tiles->SelectAndReveal(1);
  auto* rows = column->AddChild(std::make_unique<List::TextList>());
  rows->SetAccessibleName("Rows");
  rows->SetHeight(120);
  rows->SetItems(300, [](int64_t row) { return fmt::format("row {}", row); });
  WindowOptions windowOptions;
  windowOptions.title = "Access Probe";
  windowOptions.size = {500, 720};
  if (!window.Create(windowOptions)) return 1;
  window.SetOnDestroyed([] { Application::Instance().Quit(0); });
  window.Show(true);
  Trace("shown");
  return Application::Instance().Run();
}
