#pragma once
// The pages: the open list shown one picture or one two-page spread at a time in the picture view. It
// turns the position into pictures on screen (the spread of the position, what the cache is asked to decode
// around it, the wait while a picture of the spread is not decoded, the message when none can be shown),
// pages by spread, and decides what the wheel and clicks over the pictures mean: a picture that can pan
// takes the wheel, one that cannot pages once a whole notch has been turned; clicks on the sides page.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "app/pointer_rules.h"
#include "app/surfaces/finger_gestures.h"
#include "app/surfaces/surface.h"
#include "core/pictures/loaded_picture.h"
#include "widget/geometry.h"

namespace Quarlo::View {
struct PreviewBox;
}
namespace Quarlo::Widget {
enum class PointerButton : uint8_t;
struct WheelEvent;
}  // namespace Quarlo::Widget

namespace App {

class PictureView;
class SurfaceHost;
struct Pagination;

class PagesSurface final : public Surface, private FingerTarget {
 public:
  explicit PagesSurface(SurfaceHost& host) : host_(host) {}

  SurfaceKind Kind() const override { return SurfaceKind::Pictures; }
  std::unique_ptr<Quarlo::Widget::Widget> Build() override;
  void Leave() override;

  void ListOpened(bool keepPlace) override;
  void ApplySettings() override;

  void GoTo(size_t index, bool startAtEnd) override;
  void Page(int delta, bool startAtEnd) override;
  size_t HandOver() override;
  void ShowAgain() override;
  void Repaginate() override;
  void PicturesDecoded(const std::vector<size_t>& indexes) override;

  bool Run(CommandId id) override;
  void ScrollBy(double dy) override;

  SurfaceFacts Facts() const override;
  void Describe(const std::string& name, const std::string& place) override;
  void FillState(ViewerState& state) const override;

 private:
  bool HasList() const;
  Pagination CurrentPagination() const;
  // The pages of a spread are placed right to left: two pages, and the open book's direction says so.
  // The sides, and sideways swipes, then page the other way.
  bool SpreadsSwapped() const;
  // Where showing the picture at index lands: in two pages the start of the spread that holds it.
  size_t LandingFor(size_t index) const;
  void AskForWanted();
  Quarlo::View::PreviewBox PreviewFor() const;
  // Shows the current picture or spread, or waits for the cache to decode it. reset: another picture
  // (the zoom is fitted again); startAtEnd: the picture opens at its far end.
  void ShowCurrent(bool reset, bool startAtEnd);
  // The pictures of the current spread, or nothing while one of them is not decoded yet.
  std::optional<std::vector<Quarlo::View::PicturePtr>> SpreadPictures() const;
  // Puts decoded pictures of the current spread on screen, or the message when none can be shown; answers
  // the list indexes of the pictures on screen, from left to right.
  std::vector<size_t> Present(std::vector<Quarlo::View::PicturePtr> pictures, bool reset, bool startAtEnd);
  // The trace line of the spread on screen (two pages only).
  void TraceSpread(const std::vector<size_t>& shown) const;
  bool ShowsAnyOf(const std::vector<size_t>& indexes) const;

  void OnWheel(const Quarlo::Widget::WheelEvent& event);
  void OnClick(Quarlo::Widget::Point at, int clicks, Quarlo::Widget::PointerButton button);

  // --- Fingers ---
  bool PanBy(double dx, double dy) override;
  double PinchBase() const override;
  void PinchTo(double zoom, Quarlo::Widget::Point anchor) override;
  void PinchEnded() override;
  void Swiped(SwipeAxis axis, int direction) override;

  SurfaceHost& host_;
  PictureView* view_ = nullptr;
  bool waiting_ = false;
  bool pendingReset_ = false;
  bool pendingAtEnd_ = false;
  // The pages could not show the position and the host shows the message in their place.
  bool failed_ = false;
  WheelTotal wheelTotal_;
  std::unique_ptr<FingerGestures> fingers_;
};

}  // namespace App
