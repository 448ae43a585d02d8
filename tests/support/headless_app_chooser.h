#pragma once
// The headless application chooser: records each request and answers as the test set.

#include <string>
#include <vector>

#include "widget/links.h"

namespace Quarlo::Widget::Testing {

struct AppChooserRequest {
  NativeHandle owner = nullptr;
  std::string path;
};

struct HeadlessAppChooser {
  std::vector<AppChooserRequest> requests;
  bool answer = true;  // whether a program "was started"
};

HeadlessAppChooser& TestAppChooser();

}  // namespace Quarlo::Widget::Testing
