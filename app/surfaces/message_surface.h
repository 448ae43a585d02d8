#pragma once
// The message that replaces the pictures: why a source could not be opened with nothing else on screen, or
// why the pictures of the position cannot be shown. It stays until the host clears it: a picture shown
// again, another source opened, the source closed.

#include <memory>
#include <string>

#include "app/surfaces/surface.h"

namespace App {

class MessagePanel;

class MessageSurface final : public Surface {
 public:
  SurfaceKind Kind() const override { return SurfaceKind::Message; }
  std::unique_ptr<Quarlo::Widget::Widget> Build() override;

  // Called by the picture area: the texts to show (an empty detail hides the detail line), or none.
  void Set(const std::string& headline, const std::string& detail);
  void Clear();
  bool Shown() const { return shown_; }

  // Over a list, the side arrows page on past the picture that failed.
  SurfaceFacts Facts() const override;
  void FillState(ViewerState& state) const override;

 private:
  MessagePanel* panel_ = nullptr;
  bool shown_ = false;
  std::string headline_;
  std::string detail_;
};

}  // namespace App
