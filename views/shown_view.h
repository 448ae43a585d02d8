#pragma once
// What the controller asks of "the view on screen", whichever layout shows the pictures: the picture view
// (one page or two) and the webtoon strip both answer it, so the controller does not fork on the layout
// for fitting, zoom steps, scrolling, the zoom shown in the bottom bar, appearance, and the pointer
// callbacks of PointerView.

#include <optional>

#include "views/view_appearance.h"
#include "views/view_input.h"
#include "views/zoom_model.h"
#include "widget/geometry.h"

namespace App {

class ShownView : public PointerView {
 public:
  // The fit mode setting (the strip's width mode).
  virtual void SetFit(FitMode mode) = 0;
  // One zoom step in (direction > 0) or out, about an anchor in view DIPs (none: the centre); false when
  // nothing is shown.
  virtual bool StepZoom(int direction, std::optional<Quarlo::Widget::Point> anchor) = 0;
  // Pans or scrolls by DIPs; true when the content moved.
  virtual bool ScrollBy(double dx, double dy) = 0;
  // Device pixels per picture pixel of what is shown, for "{0}%" texts.
  virtual double EffectiveZoom() const = 0;
  // Something is shown that a zoom can be told of.
  virtual bool ShowsContent() const = 0;
  virtual void SetAppearance(const ViewAppearance& appearance) = 0;
};

}  // namespace App
