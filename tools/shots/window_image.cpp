// Rendering a host's tree into an offscreen image.

#include "tools/shots/window_image.h"

#include <algorithm>
#include <cmath>

#include "widget/animator.h"
#include "widget/host.h"

namespace Quarlo::Widget {

// The theme and DPI reach the host before the root is measured, and the client size is set before
// animations finish and layout runs. A side left unset is measured against the given width, or
// maxWidth, with unbounded height: a desired width of 412.3 with maxWidth 400 gives min(413, 400)
// = 400. Transparent takes precedence over background.
PixelImage RenderWindowToImage(Host& host, const WindowImageOptions& options) {
  Widget* root = host.Root();
  if (!root) return {};
  if (options.theme) host.SetTheme(*options.theme);
  host.SetDpi(options.dpi);
  Size size = options.size;
  if (size.width <= 0 || size.height <= 0) {
    const Size desired = root->Measure(Size{size.width > 0 ? size.width : options.maxWidth, kUnbounded});
    if (size.width <= 0) size.width = std::min(std::ceil(desired.width), options.maxWidth);
    if (size.height <= 0) size.height = std::ceil(desired.height);
  }
  host.SetClientSize(size);
  if (options.finishAnimations) host.GetAnimator().FinishAll();
  host.UpdateLayout();
  const Color background =
      options.transparent ? Color{0, 0, 0, 0}
                          : options.background.value_or(host.GetTheme().Get(ThemeColor::WindowBackground));
  return RenderToImage(size, options.dpi, background, [&host](Canvas& canvas) { host.RenderTree(canvas); });
}

}  // namespace Quarlo::Widget
