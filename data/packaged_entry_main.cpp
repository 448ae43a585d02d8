// Writes the desktop entry the package installs: the viewer started by name from the PATH, listed for the
// MIME type of every extension it opens. Run by the build, so the list always matches the decoders built in.

#include <cstdio>
#include <string>

#include "core/sources/file_kinds.h"
#include "core/text/strings.h"
#include "fileops/desktop_files.h"
#include "fileops/file_type_registration.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
    return 2;
  }
  Quarlo::View::SetKoreanStrings(false);
  Quarlo::View::DesktopEntryContent content;
  content.exec = "quarloview";
  content.mimeTypes = Quarlo::View::MimeTypesOf(Quarlo::View::OpenableExtensions());
  content.actionName = Quarlo::View::Text(Quarlo::View::TextId::MenuVerb);
  content.packaged = true;
  const std::string text = Quarlo::View::DesktopEntryText(content);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}
