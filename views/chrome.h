#pragma once
// The viewer window's chrome: the frame with the top bar (tool bar and file name), the bottom bar
// (previous, next, position, slider, zoom), the side arrows and the notice, laid over the picture area.
// It shows what the controller tells it (a ChromeModel) and reports what the user chose on it through one
// callback; it owns its own behaviour: the bars hide on a 2-second timer where auto-hide applies and come
// back when the pointer moves, the timer re-arms while the pointer rests on a bar, an arrow or the info
// panel or a menu of the tool bar is open, and a notice fades out after its time.
//
// User-interface thread only. The frame owns every widget; the chrome keeps plain pointers into it and is
// built again with a new frame.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "widget/geometry.h"
#include "widget/input/toolbar.h"

namespace Quarlo::Widget {
class Widget;
namespace Input {
class Button;
class Label;
class Slider;
}  // namespace Input
}  // namespace Quarlo::Widget

namespace App {

class Bar;
class Frame;
class NoticeBubble;

// A side arrow's or a page button's tooltip and accessible name.
struct ButtonTexts {
  std::string toolTip;
  std::string name;
  bool operator==(const ButtonTexts&) const = default;
};

// What the chrome shows; the controller derives it from its state after every change.
struct ChromeModel {
  std::vector<Quarlo::Widget::Input::ToolbarItem> toolItems;
  std::string fileName;
  size_t count = 0;    // pictures in the open list; 0: nothing open
  size_t current = 0;  // the current index, for the slider
  std::string position;
  std::string zoom;
  // The bars may hide: auto-hide applies (not pinned, or full screen) and pictures are on screen.
  bool autoHide = false;
  bool picturesShown = false;
  // The picture area keeps clear of the bars instead of running underneath them.
  bool reserveSpace = false;
  // The side arrows show, with the texts of the commands they run.
  bool arrows = false;
  ButtonTexts leftArrow;
  ButtonTexts rightArrow;
};

// What the user chose on the chrome.
enum class ChromeChoice {
  ToolItem,  // a tool bar item or a drop-down menu item: item
  GoTo,      // the slider asks for a picture: index
  Previous,  // the bottom bar's page buttons
  Next,
  LeftArrow,  // the side arrows
  RightArrow,
};

struct ChromeAction {
  ChromeChoice choice = ChromeChoice::ToolItem;
  int32_t item = 0;
  size_t index = 0;
};

// The texts that stay the same for the life of a frame.
struct ChromeTexts {
  ButtonTexts previous;
  ButtonTexts next;
  std::string sliderName;
};

// What the chrome shows at this moment, for tests and the screenshot run.
struct ChromeSnapshot {
  bool barsShown = false;  // the top bar is visible
  bool bottomBarShown = false;
  bool arrowsShown = false;
  bool reserveSpace = false;
  Quarlo::Widget::Rect contentBounds;
  std::vector<Quarlo::Widget::Input::ToolbarItem> toolItems;
  bool menuOpen = false;
  std::string fileName;
  std::string position;
  std::string zoom;
  double sliderValue = 0;
  double sliderMaximum = 0;
  bool sliderEnabled = false;
  bool pageButtonsEnabled = false;
  ButtonTexts leftArrow;
  ButtonTexts rightArrow;
  std::string notice;
  bool noticeShown = false;
  float noticeStrength = 0;
};

class Chrome {
 public:
  using ActionHandler = std::function<void(const ChromeAction&)>;

  explicit Chrome(ActionHandler onAction);
  ~Chrome();
  Chrome(const Chrome&) = delete;
  Chrome& operator=(const Chrome&) = delete;

  // Builds a new frame around the picture area, with the panels laid over it (in this order: the side
  // arrows, the info panel, the end card, the notice, the bars). The previous frame's timers die with it.
  std::unique_ptr<Frame> BuildFrame(std::unique_ptr<Quarlo::Widget::Widget> content,
                                    std::unique_ptr<Quarlo::Widget::Widget> infoPanel,
                                    std::unique_ptr<Quarlo::Widget::Widget> endCard,
                                    const ChromeTexts& texts);

  // Brings every control in line with the model (controls that would not change are left alone).
  void Show(const ChromeModel& model);
  // Only the zoom changed (a pan, a wheel zoom, a resize): the bottom bar's zoom text, nothing else.
  void ShowZoom(const std::string& zoom);
  // Reveals the bars (true) or, where auto-hide applies, hides them.
  void RevealBars(bool shown);
  // (Re)starts the timer after which auto-hidden bars go away.
  void ArmHideTimer();
  // The pointer moved over the window to this client position (whole device pixels).
  void PointerMoved(int x, int y);
  // A brief notice in the upper middle of the window; written to the trace.
  void Notice(const std::string& text);

  bool BarsShown() const { return barsShown_; }
  ChromeSnapshot Snapshot() const;
  Frame& FrameWidget() const { return *frame_; }
  // For a click as the user would do it: the side arrows, the page buttons, the slider.
  Quarlo::Widget::Input::Button& LeftArrow() const { return *leftArrow_; }
  Quarlo::Widget::Input::Button& RightArrow() const { return *rightArrow_; }
  Quarlo::Widget::Input::Button& PreviousButton() const { return *previous_; }
  Quarlo::Widget::Input::Slider& Slider() const { return *slider_; }
  Quarlo::Widget::Input::Toolbar& ToolBar() const { return *toolBar_; }

 private:
  std::unique_ptr<Bar> BuildTopBar();
  std::unique_ptr<Bar> BuildBottomBar(const ChromeTexts& texts);
  std::unique_ptr<Quarlo::Widget::Input::Button> BuildArrow(bool left);
  void ApplyBars();
  void ShowBottomBar();
  void ShowToolBar();
  void OnHideTimer();
  bool PointerRestsOnChrome() const;
  void HideNotice();
  void Report(ChromeAction action) const;

  ActionHandler onAction_;
  ChromeModel model_;
  bool barsShown_ = true;
  uint64_t hideTimer_ = 0;
  uint64_t noticeTimer_ = 0;
  bool hasPointer_ = false;
  int pointerX_ = 0;
  int pointerY_ = 0;
  bool sliderGuard_ = false;

  Frame* frame_ = nullptr;
  Bar* topBar_ = nullptr;
  Quarlo::Widget::Input::Toolbar* toolBar_ = nullptr;
  Quarlo::Widget::Input::Label* fileName_ = nullptr;
  Bar* bottomBar_ = nullptr;
  Quarlo::Widget::Input::Button* previous_ = nullptr;
  Quarlo::Widget::Input::Button* next_ = nullptr;
  Quarlo::Widget::Input::Label* position_ = nullptr;
  Quarlo::Widget::Input::Slider* slider_ = nullptr;
  Quarlo::Widget::Input::Label* zoom_ = nullptr;
  Quarlo::Widget::Input::Button* leftArrow_ = nullptr;
  Quarlo::Widget::Input::Button* rightArrow_ = nullptr;
  Quarlo::Widget::Widget* infoPanel_ = nullptr;
  NoticeBubble* notice_ = nullptr;
};

// Whether two item lists show the same (kinds, ids, texts, icons, states and menus alike): the tool bar is
// rebuilt only when they differ, so that its focus and hover survive the commands that change nothing.
bool SameItems(const std::vector<Quarlo::Widget::Input::ToolbarItem>& a,
               const std::vector<Quarlo::Widget::Input::ToolbarItem>& b);

// The index a slider value asks for: the value rounded (halves away from zero), at least 1, minus one.
size_t SliderTarget(double value);

}  // namespace App
