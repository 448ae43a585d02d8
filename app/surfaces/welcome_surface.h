#pragma once
// The welcome panel shown while nothing is open: the Open and folder buttons and the recent sources.

#include <memory>

#include "app/surfaces/surface.h"

namespace App {

class KeyMap;
class SurfaceHost;
class WelcomePanel;

class WelcomeSurface final : public Surface {
 public:
  // keys give the buttons' tooltips their shortcuts.
  WelcomeSurface(SurfaceHost& host, const KeyMap& keys) : host_(host), keys_(keys) {}

  SurfaceKind Kind() const override { return SurfaceKind::Welcome; }
  std::unique_ptr<Quarlo::Widget::Widget> Build() override;
  // The recent list may have changed while the panel was away.
  void Enter() override;
  void FillState(ViewerState& state) const override;

 private:
  SurfaceHost& host_;
  const KeyMap& keys_;
  WelcomePanel* panel_ = nullptr;
};

}  // namespace App
