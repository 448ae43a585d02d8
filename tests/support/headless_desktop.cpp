// The headless desktop settings and text input state: the values a test set, never the real desktop's.

#include "support/headless_desktop.h"

#include "widget/desktop_settings.h"
#include "widget/text_input_state.h"

namespace Quarlo::Widget {
namespace Testing {

HeadlessDesktop& TestDesktop() {
  static HeadlessDesktop desktop;
  return desktop;
}

}  // namespace Testing

namespace Detail {

std::string DesktopFontFamily() { return Testing::TestDesktop().fontFamily; }
bool DesktopPrefersDark() { return Testing::TestDesktop().prefersDark; }
bool DesktopHighContrast() { return Testing::TestDesktop().highContrast; }
bool DesktopEnablesAnimations() { return Testing::TestDesktop().animations; }
std::optional<Color> DesktopAccentColor() { return Testing::TestDesktop().accent; }
double CaretBlinkMs() { return Testing::TestDesktop().caretBlinkMs; }
bool CapsLockOn() { return Testing::TestDesktop().capsLock; }

}  // namespace Detail
}  // namespace Quarlo::Widget
