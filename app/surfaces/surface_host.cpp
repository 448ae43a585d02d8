/*
 * Writes the host's current position to the trace, reading only the host's list and index.
 */
#include "app/surfaces/surface_host.h"

#include <string>

#include "core/sources/picture_list.h"
#include "core/trace.h"

namespace App {

void TraceShown(const SurfaceHost& host, bool failed) {
  const Quarlo::View::PictureList& list = host.List();
  const size_t current = host.Current();
  // Positions count from one, so index 0 of three items traces as 1/3.
  Quarlo::View::Trace("show " + std::to_string(current + 1) + "/" + std::to_string(list.items.size()) + " " +
                      Quarlo::View::ShownNameOf(list, current) + (failed ? " failed" : ""));
}

}  // namespace App
