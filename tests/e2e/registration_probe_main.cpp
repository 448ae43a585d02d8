// Stands in for the settings dialog's File types page in the registration's end-to-end test: registers the
// named extensions for the current user ("types jpg png", none: remove the registration) or sets the file
// manager's menu ("menu IMAGES ARCHIVES FOLDERS SHIFT", each 0 or 1), through the calls the page makes.

#include <string>
#include <vector>

#include "fileops/file_type_choices.h"

namespace {

bool Flag(const char* text) { return std::string(text) == "1"; }

}  // namespace

int main(int argc, char** argv) {
  const std::string request = argc > 1 ? argv[1] : "";
  if (request == "types") {
    return Quarlo::View::ApplyFileTypes(std::vector<std::string>(argv + 2, argv + argc)) ? 0 : 1;
  }
  if (request == "menu" && argc == 6) {
    const Quarlo::View::ExplorerMenuFlags flags{Flag(argv[2]), Flag(argv[3]), Flag(argv[4]), Flag(argv[5])};
    return Quarlo::View::ApplyExplorerMenu(flags) ? 0 : 1;
  }
  return 2;
}
