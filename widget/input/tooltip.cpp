// The tooltip presenter: a padded, wrapping text in a popup below the pointer, inside the work area.

#include "widget/input/tooltip.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "widget/border.h"
#include "widget/input/label.h"
#include "widget/popup_placement.h"
#include "widget/theme.h"
#include "widget/utf_text.h"

namespace Quarlo::Widget::Input {
namespace {

// Horizontal and vertical padding between the border and the wrapped label, in layout units.
constexpr float kPaddingX = 10;
constexpr float kPaddingY = 6;
// Display time grows by this much per UTF-16 unit of text on top of the base time, and
// kLongestSeconds caps it: with a base of 2, 40 units give 2 + 0.05 × 40 = 4 s, and 600 units give
// 32 s, which is cut to 30.
constexpr double kSecondsPerCharacter = 0.05;
constexpr double kLongestSeconds = 30;

// One presenter serves one window, and the handler closure shares its ownership. It builds its
// popup on the first Show and reuses it, and each later Show replaces the text and rearms a single
// hide timer.
class Presenter {
 public:
  // The owner is held through its host link, so Owner() returns null once the link no longer
  // points at a window, and Show then does nothing.
  Presenter(Window& owner, const TooltipOptions& options) : owner_(owner.Link()), options_(options) {}

  void Show(const std::string& text, Point at) {
    Window* owner = Owner();
    if (!owner || text.empty()) return;
    // The popup stays null when creation fails, so nothing is shown and the next Show tries again.
    if (!popup_ && !MakePopup(*owner)) return;
    // The owner's theme is applied on every Show so that the tooltip follows a theme change made
    // since the last one.
    popup_->SetTheme(owner->GetTheme());
    text_->SetText(text);
    Widget* root = popup_->Root();
    // Only the width is bounded, so the label wraps at maxWidth and the height grows to fit the
    // text.
    root->Measure(Size{options_.maxWidth, kUnbounded});
    const Size content = root->DesiredSize();
    // The measured size is in layout units, and placement needs device pixels rounded up: a width
    // of 101.2 at scale 1.5 gives 151.8, which becomes 152.
    const float scale = popup_->ScaleFactor();
    const Point pointer = owner->WindowToScreen(at);
    // The anchor is a zero-size rectangle at the pointer's screen position shifted by the offsets.
    // PlacePopup then puts the popup below it, inside the work area of the screen that holds the
    // anchor's centre.
    const Rect anchor{pointer.x + static_cast<float>(options_.offsetX),
                      pointer.y + static_cast<float>(options_.offsetY), 0, 0};
    const Point place =
        PlacePopup(anchor, Size{std::ceil(content.width * scale), std::ceil(content.height * scale)},
                   PopupSide::Below, WorkAreaAtCentre(anchor));
    // The old hide timer is cancelled before a new one is armed, so an earlier timer cannot close
    // a tooltip that was shown again.
    CancelHide();
    popup_->ShowAt(static_cast<int>(std::lround(place.x)), static_cast<int>(std::lround(place.y)),
                   options_.maxWidth);
    popup_->RequestRepaint();
    // The host hides it, so that it also knows the tooltip has gone.
    std::shared_ptr<Detail::HostLink> link = owner_;
    // The callback holds the shared link by value and checks its host before the call, so a timer
    // that fires after the host has gone does nothing.
    hideTimer_ = popup_->AddTimer(
        nullptr, TooltipSeconds(text, options_.baseSeconds),
        [link] {
          if (link->host) link->host->HideToolTip();
        },
        false);
  }

  // The timer is cancelled before the close, and the popup is kept for reuse by the next Show.
  void Hide() {
    CancelHide();
    if (popup_) popup_->Close();
  }

 private:
  Window* Owner() const { return static_cast<Window*>(owner_->window); }

  // The border takes ownership of the label and the popup takes ownership of the border; text_ is
  // a borrowed pointer into that tree. popup_ is set only after Create succeeds, so a failed
  // attempt leaves no half-built popup behind.
  bool MakePopup(Window& owner) {
    auto popup = std::make_unique<TipPopup>();
    popup->Options().owner = owner.Handle();
    auto border = std::make_unique<Border>();
    border->SetPadding(kPaddingX, kPaddingY, kPaddingX, kPaddingY);
    border->SetBorder(BorderKind::Control);
    auto label = std::make_unique<Label>(std::string(), LabelStyle::Caption);
    label->SetWrap(true);
    text_ = border->AddChild(std::move(label));
    popup->SetRoot(std::move(border));
    popup->SetTheme(owner.GetTheme());
    if (!popup->Create(popup->Options())) return false;
    popup_ = std::move(popup);
    return true;
  }

  // The id is reset even when there is no popup, so a zero in hideTimer_ always means that no hide
  // is pending.
  void CancelHide() {
    if (popup_ && hideTimer_ != 0) popup_->CancelTimer(hideTimer_);
    hideTimer_ = 0;
  }

  std::shared_ptr<Detail::HostLink> owner_;
  TooltipOptions options_;
  std::unique_ptr<TipPopup> popup_;
  Label* text_ = nullptr;
  uint64_t hideTimer_ = 0;
};

}  // namespace

// The tooltip never takes activation and lets input pass through. It does not follow the system
// theme because Show copies the owner's theme onto it.
TipPopup::TipPopup() {
  SetLightDismiss(false);
  Options().title = "Tooltip";
  Options().activatable = false;
  Options().inputTransparent = true;
  Options().followSystemTheme = false;
}

// A non-null widget means show the text at the point, and a null one means hide. The closure holds
// the shared presenter, so the presenter lives as long as the handler stays installed.
void InstallTooltips(Window& window, const TooltipOptions& options) {
  auto presenter = std::make_shared<Presenter>(window, options);
  window.SetToolTipHandler([presenter](Widget* widget, const std::string& text, Point at) {
    if (widget) {
      presenter->Show(text, at);
    } else {
      presenter->Hide();
    }
  });
}

double TooltipSeconds(std::string_view text, double baseSeconds) {
  const double characters = static_cast<double>(Utf16Length(text));
  return std::min(baseSeconds + kSecondsPerCharacter * characters, kLongestSeconds);
}

}  // namespace Quarlo::Widget::Input
