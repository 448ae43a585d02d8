/*
 * Builds and drives the viewer's chrome around a content widget inside a Frame: a top bar with a
 * toolbar and file name, a bottom bar with page buttons, position, slider and zoom, side arrows
 * and a notice bubble. Show pushes a ChromeModel into these widgets. User input goes back only as
 * ChromeAction values through the handler. The bars hide on a timer once the pointer stops, unless
 * it rests on them, a menu is open or a screen reader is seen. Every other method dereferences the
 * raw widget pointers that BuildFrame sets.
 */
#include "views/chrome.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "core/trace.h"
#include "views/bar.h"
#include "views/frame.h"
#include "views/notice_bubble.h"
#include "widget/access/events.h"
#include "widget/grid.h"
#include "widget/host.h"
#include "widget/input/button.h"
#include "widget/input/label.h"
#include "widget/input/slider.h"

namespace App {

using namespace Quarlo::Widget;
using namespace Quarlo::Widget::Input;
using Quarlo::View::Trace;

namespace {

// Seconds the bars stay up after the last pointer movement before they are hidden.
constexpr double kHideSeconds = 2.0;
// Cap on the file name column; a longer name is shortened with an ellipsis.
constexpr float kFileNameMaxWidth = 420;
// Floor widths for the position and zoom columns, so short texts do not narrow them.
constexpr float kPositionMinWidth = 96;
constexpr float kZoomMinWidth = 64;
// Each side arrow is 40 wide and 72 high, with a 20 icon and a margin of 8 on every side.
constexpr Size kArrowSize{40, 72};
constexpr float kArrowIconSize = 20;
constexpr float kArrowMargin = 8;
// Shared by the page buttons and the side arrows.
constexpr char32_t kLeftGlyph = U'\uE76B';
constexpr char32_t kRightGlyph = U'\uE76C';

// The label is centred vertically in its row, with the given horizontal text alignment.
std::unique_ptr<Input::Label> CentredLabel(TextAlignment alignment) {
  auto label = std::make_unique<Input::Label>();
  label->SetVerticalAlignment(Alignment::Center);
  label->SetTextAlignment(alignment);
  return label;
}

// A bar's one row of controls in these columns.
std::unique_ptr<Grid> BarGrid(std::initializer_list<TrackDefinition> columns, float columnGap) {
  auto grid = std::make_unique<Grid>();
  // A single star row fills the bar's height; the columns follow in the order given.
  grid->AddRow(TrackDefinition::Star());
  for (const TrackDefinition& column : columns) grid->AddColumn(column);
  // No row gap; columnGap goes between columns.
  grid->SetSpacing(0, columnGap);
  return grid;
}

// The tooltip and the screen reader name come from the same ButtonTexts.
void SetTexts(Button& button, const ButtonTexts& texts) {
  button.toolTip = texts.toolTip;
  button.SetAccessibleName(texts.name);
}

// Recurses into submenus. The four-iterator std::equal makes lists of different length unequal.
bool SameMenu(const std::vector<MenuItem>& a, const std::vector<MenuItem>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MenuItem& x, const MenuItem& y) {
    return x.kind == y.kind && x.id == y.id && x.text == y.text && x.acceleratorText == y.acceleratorText &&
           x.icon == y.icon && x.enabled == y.enabled && x.checked == y.checked && x.group == y.group &&
           SameMenu(x.children, y.children);
  });
}

}  // namespace

// Compares field by field, menus included, so a change anywhere in the tool items counts as
// different.
bool SameItems(const std::vector<ToolbarItem>& a, const std::vector<ToolbarItem>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ToolbarItem& x, const ToolbarItem& y) {
    return x.kind == y.kind && x.id == y.id && x.text == y.text && x.toolTip == y.toolTip &&
           x.icon == y.icon && x.showLabel == y.showLabel && x.enabled == y.enabled &&
           x.checked == y.checked && SameMenu(x.menu, y.menu);
  });
}

// Maps the 1-based slider value to a 0-based index, rounding to nearest: 7.4 gives 6 and 7.5 gives
// 7. Anything under 1.5, including 0 or a negative value, gives 0.
size_t SliderTarget(double value) {
  const long rounded = std::lround(value);
  return static_cast<size_t>(std::max(rounded, 1L) - 1);
}

Chrome::Chrome(ActionHandler onAction) : onAction_(std::move(onAction)) {}

Chrome::~Chrome() = default;

// Without a handler, actions are dropped.
void Chrome::Report(ChromeAction action) const {
  if (onAction_) onAction_(action);
}

std::unique_ptr<Frame> Chrome::BuildFrame(std::unique_ptr<Widget> content, std::unique_ptr<Widget> infoPanel,
                                          std::unique_ptr<Widget> endCard, const ChromeTexts& texts) {
  auto frame = std::make_unique<Frame>();
  // frame_ is a raw pointer; the caller owns the frame, which must outlive every later call here.
  frame_ = frame.get();
  frame->SetContent(std::move(content));
  leftArrow_ = frame->AddChild(BuildArrow(true));
  rightArrow_ = frame->AddChild(BuildArrow(false));
  infoPanel_ = frame->AddChild(std::move(infoPanel));
  frame->AddChild(std::move(endCard));
  notice_ = frame->AddChild(std::make_unique<NoticeBubble>());
  // Hidden until Notice shows it.
  notice_->SetVisible(false);
  // Zero means no timer is pending. Ids left from an earlier frame are dropped, not cancelled.
  noticeTimer_ = 0;
  hideTimer_ = 0;
  frame->SetTopBar(BuildTopBar());
  frame->SetBottomBar(BuildBottomBar(texts));
  // The new controls show nothing yet: the next model is applied whole.
  model_ = ChromeModel{};
  return frame;
}

std::unique_ptr<Bar> Chrome::BuildTopBar() {
  auto bar = std::make_unique<Bar>();
  topBar_ = bar.get();
  bar->SetPadding(6, 6, 12, 6);
  bar->SetVerticalAlignment(Alignment::Start);
  TrackDefinition nameColumn = TrackDefinition::Auto();
  nameColumn.maximum = kFileNameMaxWidth;
  // The toolbar's star column takes whatever the name column leaves. The name column sizes to its
  // text, up to kFileNameMaxWidth.
  auto grid = BarGrid({TrackDefinition::Star(), nameColumn}, 12);
  auto toolBar = std::make_unique<Toolbar>();
  toolBar->SetVerticalAlignment(Alignment::Center);
  // Only the item id reaches the handler; the toolbar's bool is ignored.
  toolBar->onCommand = [this](int32_t id, bool) { Report({ChromeChoice::ToolItem, id, 0}); };
  toolBar_ = grid->AddChildAt(std::move(toolBar), 0, 0);
  auto name = CentredLabel(TextAlignment::Trailing);
  name->SetEllipsis(true);
  // The name hugs the right edge and is shortened with an ellipsis when its column is capped.
  name->SetHorizontalAlignment(Alignment::End);
  fileName_ = grid->AddChildAt(std::move(name), 0, 1);
  bar->AddChild(std::move(grid));
  return bar;
}

std::unique_ptr<Bar> Chrome::BuildBottomBar(const ChromeTexts& texts) {
  auto bar = std::make_unique<Bar>();
  bottomBar_ = bar.get();
  bar->SetPadding(8, 6, 12, 6);
  bar->SetVerticalAlignment(Alignment::End);
  TrackDefinition positionColumn = TrackDefinition::Auto();
  positionColumn.minimum = kPositionMinWidth;
  TrackDefinition zoomColumn = TrackDefinition::Auto();
  zoomColumn.minimum = kZoomMinWidth;
  // The columns are previous, next, position, slider (which takes the rest) and zoom.
  auto grid = BarGrid(
      {TrackDefinition::Auto(), TrackDefinition::Auto(), positionColumn, TrackDefinition::Star(), zoomColumn},
      8);
  const auto pageButton = [this](char32_t glyph, const ButtonTexts& buttonTexts, ChromeChoice choice) {
    auto button = std::make_unique<Button>(std::string(), ButtonStyle::Subtle);
    button->SetIcon(glyph);
    button->SetVerticalAlignment(Alignment::Center);
    SetTexts(*button, buttonTexts);
    // Page buttons carry no index; the choice alone says which button was clicked.
    button->onClick = [this, choice] { Report({choice, 0, 0}); };
    return button;
  };
  previous_ = grid->AddChildAt(pageButton(kLeftGlyph, texts.previous, ChromeChoice::Previous), 0, 0);
  next_ = grid->AddChildAt(pageButton(kRightGlyph, texts.next, ChromeChoice::Next), 0, 1);
  position_ = grid->AddChildAt(CentredLabel(TextAlignment::Center), 0, 2);
  auto slider = std::make_unique<Input::Slider>();
  slider->SetVerticalAlignment(Alignment::Center);
  slider->SetAccessibleName(texts.sliderName);
  slider->onValueChanged = [this](double value) {
    // sliderGuard_ suppresses callbacks fired while ShowBottomBar sets the range and value. With
    // no pictures there is nothing to go to.
    if (sliderGuard_ || model_.count == 0) return;
    const size_t target = SliderTarget(value);
    // With count 10 and current 3, dragging to 7.2 gives target 6 and a GoTo carrying 6. Landing
    // on the shown picture reports nothing.
    if (target != model_.current) Report({ChromeChoice::GoTo, 0, target});
  };
  slider_ = grid->AddChildAt(std::move(slider), 0, 3);
  zoom_ = grid->AddChildAt(CentredLabel(TextAlignment::Trailing), 0, 4);
  bar->AddChild(std::move(grid));
  return bar;
}

std::unique_ptr<Button> Chrome::BuildArrow(bool left) {
  auto arrow = std::make_unique<Button>(std::string(), ButtonStyle::Standard);
  arrow->SetIcon(left ? kLeftGlyph : kRightGlyph);
  arrow->SetIconSize(kArrowIconSize);
  arrow->SetWidth(kArrowSize.width);
  arrow->SetHeight(kArrowSize.height);
  arrow->SetMargin(kArrowMargin, kArrowMargin, kArrowMargin, kArrowMargin);
  arrow->SetHorizontalAlignment(left ? Alignment::Start : Alignment::End);
  arrow->SetVerticalAlignment(Alignment::Center);
  // Kept out of the keyboard's tab order; the arrows stay hidden until ApplyBars shows them.
  arrow->tabStop = false;
  arrow->SetVisible(false);
  arrow->onClick = [this, left] {
    Report({left ? ChromeChoice::LeftArrow : ChromeChoice::RightArrow, 0, 0});
  };
  return arrow;
}

void Chrome::Show(const ChromeModel& model) {
  // The model is stored first, because ApplyBars and ShowBottomBar read model_ rather than an
  // argument.
  model_ = model;
  fileName_->SetText(model.fileName);
  ApplyBars();
  ShowBottomBar();
  ShowToolBar();
}

void Chrome::ShowZoom(const std::string& zoom) {
  // Also kept in model_, so the next ShowBottomBar does not restore an older zoom text.
  model_.zoom = zoom;
  zoom_->SetText(zoom);
}

void Chrome::RevealBars(bool shown) {
  // barsShown_ is the reveal state set by pointer movement and the hide timer; the model decides
  // whether it matters.
  barsShown_ = shown;
  ApplyBars();
}

void Chrome::ApplyBars() {
  frame_->SetBarsReserveSpace(model_.reserveSpace);
  // Visibility before the change, used only to trace transitions.
  const bool wasShown = topBar_->IsVisible();
  // A screen reader reaches the commands through the bars' buttons; hidden bars are gone from what it sees.
  const bool screenReader = Quarlo::Widget::Access::ClientsSeen();
  // Hiding needs all four conditions: auto-hide on, bars not revealed, pictures shown and no
  // screen reader seen.
  if (model_.autoHide && !barsShown_ && model_.picturesShown && !screenReader) {
    for (Widget* widget : {static_cast<Widget*>(topBar_), static_cast<Widget*>(bottomBar_),
                           static_cast<Widget*>(leftArrow_), static_cast<Widget*>(rightArrow_)}) {
      widget->SetVisible(false);
    }
    if (wasShown) Trace("bars hidden");
    return;
  }
  topBar_->SetVisible(true);
  // The bottom bar appears only with at least one picture; the top bar always appears.
  bottomBar_->SetVisible(model_.count > 0);
  leftArrow_->SetVisible(model_.arrows);
  rightArrow_->SetVisible(model_.arrows);
  if (model_.arrows) {
    // Arrow texts are refreshed only while the arrows are shown.
    SetTexts(*leftArrow_, model_.leftArrow);
    SetTexts(*rightArrow_, model_.rightArrow);
  }
  if (!wasShown) Trace("bars shown");
}

void Chrome::ShowBottomBar() {
  // The guard holds for the whole update, so a value set here is not reported back as a GoTo.
  sliderGuard_ = true;
  const size_t count = model_.count;
  position_->SetText(model_.position);
  zoom_->SetText(model_.zoom);
  if (count == 0) {
    // With no pictures, the range is 1 to 1 at value 1 and the slider is disabled.
    slider_->SetRange(1, 1);
    slider_->SetValue(1);
  } else {
    slider_->SetRange(1, static_cast<double>(count));
    // With count 5 and current 2, the range is 1 to 5 and the value is 3.
    slider_->SetValue(static_cast<double>(model_.current + 1));
  }
  // With exactly one picture the slider is disabled, but the page buttons stay enabled.
  slider_->SetEnabled(count > 1);
  previous_->SetEnabled(count > 0);
  next_->SetEnabled(count > 0);
  sliderGuard_ = false;
}

void Chrome::ShowToolBar() {
  // When the items are unchanged, the toolbar is left as it is.
  if (SameItems(model_.toolItems, toolBar_->Items())) return;
  toolBar_->SetItems(model_.toolItems);
}

void Chrome::ArmHideTimer() {
  // Each call cancels the pending timer, so every movement restarts the full two seconds.
  if (hideTimer_ != 0) frame_->CancelTimer(hideTimer_);
  hideTimer_ = 0;
  // With auto-hide off, no timer runs and the bars stay.
  if (!model_.autoHide) return;
  hideTimer_ = frame_->StartTimer(
      kHideSeconds, [this] { OnHideTimer(); }, false);
}

void Chrome::OnHideTimer() {
  // The fired timer's id is cleared first, so ArmHideTimer does not try to cancel it.
  hideTimer_ = 0;
  // A pointer on the bars, the arrows or the info panel postpones hiding by another round.
  if (PointerRestsOnChrome()) {
    ArmHideTimer();
  } else {
    RevealBars(false);
  }
}

bool Chrome::PointerRestsOnChrome() const {
  // An open toolbar menu keeps the bars up wherever the pointer is.
  if (toolBar_->IsMenuOpen()) return true;
  // Where the pointer was last seen, not what the tree last found under it: bars that came back under a
  // resting pointer were not there when it moved.
  const Host* host = frame_->GetHost();
  if (!host || !hasPointer_) return false;
  const float scale = host->ScaleFactor();
  // The stored coordinates are divided by the host's scale before they are compared with window
  // bounds: at scale 2, the point (300, 40) is tested as (150, 20).
  const Point at{pointerX_ / scale, pointerY_ / scale};
  // The info panel counts too, so resting on it keeps the bars up. Null and hidden areas are
  // skipped.
  const Widget* const areas[] = {topBar_, bottomBar_, leftArrow_, rightArrow_, infoPanel_};
  return std::any_of(std::begin(areas), std::end(areas), [&](const Widget* area) {
    return area && area->IsVisibleInTree() && area->VisibleBoundsInWindow().Contains(at);
  });
}

void Chrome::PointerMoved(int x, int y) {
  // A repeated report of the same position neither reveals the bars nor re-arms the timer, so a
  // still pointer lets the bars hide.
  if (hasPointer_ && x == pointerX_ && y == pointerY_) return;
  hasPointer_ = true;
  pointerX_ = x;
  pointerY_ = y;
  if (!topBar_->IsVisible()) RevealBars(true);
  ArmHideTimer();
}

void Chrome::Notice(const std::string& text) {
  Trace("notice " + text);
  notice_->Show(text);
  // A new notice cancels the old timer, so the earlier fade cannot cut the new notice short.
  if (noticeTimer_ != 0) frame_->CancelTimer(noticeTimer_);
  // The notice runs in two stages. It stays at full strength for kNoticeSeconds less
  // kNoticeFadeSeconds, then FadeOut starts a second timer of kNoticeFadeSeconds that ends in
  // HideNotice. noticeTimer_ holds whichever stage is pending.
  noticeTimer_ = frame_->StartTimer(
      kNoticeSeconds - kNoticeFadeSeconds,
      [this] {
        notice_->FadeOut();
        noticeTimer_ = frame_->StartTimer(
            kNoticeFadeSeconds, [this] { HideNotice(); }, false);
      },
      false);
}

void Chrome::HideNotice() {
  // Cleared because the fired timer no longer needs cancelling.
  noticeTimer_ = 0;
  notice_->Hide();
}

ChromeSnapshot Chrome::Snapshot() const {
  ChromeSnapshot snapshot;
  // Read from the widgets, not from model_, so the snapshot shows what ApplyBars and the timers
  // actually left on screen.
  snapshot.barsShown = topBar_->IsVisible();
  snapshot.bottomBarShown = bottomBar_->IsVisible();
  // The left arrow stands for both arrows and next_ for both page buttons, since each pair is
  // always set together.
  snapshot.arrowsShown = leftArrow_->IsVisible();
  snapshot.reserveSpace = frame_->BarsReserveSpace();
  snapshot.contentBounds = frame_->Content()->Bounds();
  snapshot.toolItems = toolBar_->Items();
  snapshot.menuOpen = toolBar_->IsMenuOpen();
  snapshot.fileName = fileName_->Text();
  snapshot.position = position_->Text();
  snapshot.zoom = zoom_->Text();
  snapshot.sliderValue = slider_->Value();
  snapshot.sliderMaximum = slider_->Maximum();
  snapshot.sliderEnabled = slider_->IsEnabled();
  snapshot.pageButtonsEnabled = next_->IsEnabled();
  snapshot.leftArrow = {leftArrow_->toolTip, leftArrow_->AccessibleName()};
  snapshot.rightArrow = {rightArrow_->toolTip, rightArrow_->AccessibleName()};
  snapshot.notice = notice_->Text();
  snapshot.noticeShown = notice_->IsVisible();
  snapshot.noticeStrength = notice_->Strength();
  return snapshot;
}

}  // namespace App
