#pragma once
// What the desktop says about appearance: the UI font, the light/dark preference, high contrast, whether
// to animate, and the accent colour. The theme asks these; the backend the executable links answers them (the
// GTK one in widget/detail/gtk/, a headless one whose answers tests set), and no platform type appears here.

#include <optional>
#include <string>

#include "widget/color.h"

namespace Quarlo::Widget::Detail {

// Family of the desktop's UI font (without its size); empty when the desktop names none.
std::string DesktopFontFamily();
// True when the desktop asks applications for a dark appearance.
bool DesktopPrefersDark();
// True when the desktop's high-contrast accessibility setting is on.
bool DesktopHighContrast();
// False when the desktop asks applications not to animate (GTK's gtk-enable-animations).
bool DesktopEnablesAnimations();
// The desktop's accent colour, when it has one.
std::optional<Color> DesktopAccentColor();

}  // namespace Quarlo::Widget::Detail
