/*
 * Builds one tab-led line per decoded frame; the truncation flag belongs to the whole picture, so
 * every line repeats it.
 */
#include "tools/inspect/inspect_frames.h"

#include <fmt/format.h>

#include "core/pictures/loaded_picture.h"

namespace Quarlo::Inspect {

std::string FrameLines(const Quarlo::View::LoadedPicture& picture) {
  std::string lines;
  for (size_t index = 0; index < picture.frames.size(); ++index) {
    lines +=
        fmt::format("\t{}\t{}\t{}\n", index, picture.frames[index].delayMs, picture.framesTruncated ? 1 : 0);
  }
  return lines;
}

}  // namespace Quarlo::Inspect
