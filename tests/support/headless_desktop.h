#pragma once
// The headless backend's desktop: what it answers for the appearance settings (widget/desktop_settings.h)
// and for the text fields' caret blink and Caps Lock (widget/text_input_state.h). Tests set the values; the
// defaults are a desktop that states no preference: light, no high contrast, animations on, no accent, no UI
// font, the usual caret blink and Caps Lock off.

#include <optional>
#include <string>

#include "widget/color.h"

namespace Quarlo::Widget::Testing {

struct HeadlessDesktop {
  std::string fontFamily;
  bool prefersDark = false;
  bool highContrast = false;
  bool animations = true;
  std::optional<Color> accent;
  double caretBlinkMs = 600;
  bool capsLock = false;
};

// The process's headless desktop; a test that changes it puts the defaults back (`TestDesktop() = {}`).
HeadlessDesktop& TestDesktop();

}  // namespace Quarlo::Widget::Testing
