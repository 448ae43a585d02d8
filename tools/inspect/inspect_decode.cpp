/*
 * Times one LoadPicture call on a steady clock, so only the decode is measured, and formats the
 * picture's size, frame count, format, depth, transparency, orientation and error number as
 * tab-led columns.
 */
#include "tools/inspect/inspect_decode.h"

#include <chrono>
#include <cstdio>

#include "core/pictures/loaded_picture.h"
#include "core/sources/picture_list.h"

namespace Quarlo::Inspect {

std::string DecodeColumns(const Quarlo::View::PictureItem& item, Quarlo::View::ArchiveReader* reader,
                          bool thumbnail) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Quarlo::View::PicturePtr picture =
      Quarlo::View::LoadPicture(item, reader, Quarlo::View::DecodeOptions{}, thumbnail);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  char columns[160];
  // Every column starts with a tab so the string appends straight onto the item line, and an empty
  // format prints as "-" so the column count never shifts.
  std::snprintf(
      columns, sizeof columns, "\t%d\t%d\t%zu\t%s\t%d\t%d\t%u\t%d\t%.1f", picture->width, picture->height,
      picture->frames.size(), picture->format.empty() ? "-" : picture->format.c_str(), picture->bitsPerPixel,
      picture->hasTransparency ? 1 : 0, picture->metadata.orientation, static_cast<int>(picture->error), ms);
  return columns;
}

}  // namespace Quarlo::Inspect
