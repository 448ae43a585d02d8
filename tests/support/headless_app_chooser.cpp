#include "tests/support/headless_app_chooser.h"

#include "widget/app_chooser.h"

namespace Quarlo::Widget {

namespace Testing {

HeadlessAppChooser& TestAppChooser() {
  static HeadlessAppChooser chooser;
  return chooser;
}

}  // namespace Testing

bool RunAppChooser(NativeHandle owner, const std::string& path) {
  Testing::TestAppChooser().requests.push_back({owner, path});
  return Testing::TestAppChooser().answer;
}

}  // namespace Quarlo::Widget
