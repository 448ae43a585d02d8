// The accessibility probe: one window of toolkit controls (two buttons, a text box, a password box, a check
// box and a tile list of three pictures, the second current) that traces what is done to them, for the
// end-to-end test that drives it through AT-SPI as a screen reader would.

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "core/trace.h"
#include "widget/application.h"
#include "widget/input/button.h"
#include "widget/input/check_box.h"
#include "widget/input/text_box.h"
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
  auto* text = column->AddChild(std::make_unique<Input::TextBox>("first text"));
  text->SetAccessibleName("Folder");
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
  WindowOptions windowOptions;
  windowOptions.title = "Access Probe";
  windowOptions.size = {500, 500};
  if (!window.Create(windowOptions)) return 1;
  window.SetOnDestroyed([] { Application::Instance().Quit(0); });
  window.Show(true);
  Trace("shown");
  return Application::Instance().Run();
}
