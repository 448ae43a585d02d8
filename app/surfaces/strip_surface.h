#pragma once
// The webtoon strip: the open list as one long vertical strip in the webtoon view. The picture in focus
// (one third down the window) is the current one; the cache is asked for the pictures around the viewport
// as it scrolls; paging scrolls by most of a window; the wheel scrolls, and with Ctrl widens or narrows the
// strip, and only a wheel that cannot move the strip any more runs into either end of the list.

#include <cstddef>
#include <memory>
#include <vector>

#include "app/pointer_rules.h"
#include "app/surfaces/finger_gestures.h"
#include "app/surfaces/surface.h"
#include "widget/geometry.h"

namespace Quarlo::Widget {
enum class PointerButton : uint8_t;
struct WheelEvent;
}  // namespace Quarlo::Widget

namespace App {

class SurfaceHost;
class WebtoonView;

class StripSurface final : public Surface, private FingerTarget {
 public:
  explicit StripSurface(SurfaceHost& host) : host_(host) {}

  SurfaceKind Kind() const override { return SurfaceKind::Strip; }
  std::unique_ptr<Quarlo::Widget::Widget> Build() override;
  void Leave() override;

  void ListOpened(bool keepPlace) override;
  void ListChanged() override;
  void ApplySettings() override;

  void GoTo(size_t index, bool startAtEnd) override;
  void Page(int delta, bool startAtEnd) override;
  size_t HandOver() override;
  void TakeOver(size_t index, bool fromAnother) override;
  void ShowAgain() override;
  void PicturesDecoded(const std::vector<size_t>& indexes) override;

  bool Run(CommandId id) override;
  void ScrollBy(double dy) override;

  SurfaceFacts Facts() const override;
  void Describe(const std::string& name, const std::string& place) override;
  void FillState(ViewerState& state) const override;

 private:
  bool HasList() const;
  // The strip is the layout the open list is shown in.
  bool Active() const;
  void AskForWanted();
  // The strip moved: the picture in focus becomes current.
  void OnStripChanged();
  void OnWheel(const Quarlo::Widget::WheelEvent& event);

  // --- Fingers ---
  bool PanBy(double dx, double dy) override;
  double PinchBase() const override;
  void PinchTo(double zoom, Quarlo::Widget::Point anchor) override;
  void PinchEnded() override;
  void Swiped(SwipeAxis axis, int direction) override;
  void OnClick(Quarlo::Widget::Point at, int clicks, Quarlo::Widget::PointerButton button);

  SurfaceHost& host_;
  WebtoonView* view_ = nullptr;
  // The strip is being laid out for a position it was told: what it reports meanwhile is not a move of
  // the reader's.
  bool positioning_ = false;
  WheelTotal wheelTotal_;
  std::unique_ptr<FingerGestures> fingers_;
};

}  // namespace App
