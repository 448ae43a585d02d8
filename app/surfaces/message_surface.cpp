#include "app/surfaces/message_surface.h"

#include "app/viewer_state.h"
#include "views/message_panel.h"

namespace App {

std::unique_ptr<Quarlo::Widget::Widget> MessageSurface::Build() {
  auto panel = std::make_unique<MessagePanel>();
  // A frame built anew for another language or theme shows the message the old one showed.
  panel->SetTexts(headline_, detail_);
  panel_ = panel.get();
  return panel;
}

void MessageSurface::Set(const std::string& headline, const std::string& detail) {
  shown_ = true;
  headline_ = headline;
  detail_ = detail;
  panel_->SetTexts(headline_, detail_);
}

void MessageSurface::Clear() { shown_ = false; }

SurfaceFacts MessageSurface::Facts() const {
  SurfaceFacts facts;
  facts.sidePaging = true;
  return facts;
}

void MessageSurface::FillState(ViewerState& state) const {
  state.messageShown = shown_;
  state.headline = headline_;
  state.detail = detail_;
}

}  // namespace App
