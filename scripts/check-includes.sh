#!/usr/bin/env bash
# Fails when an include crosses the layers the wrong way:
#   - portable code (app/, core/, views/, fileops/, usage/, tools/ and widget/ outside widget/detail/) includes
#     a platform header (GTK, GDK, GIO, GLib, Cairo, Pango, codec, socket or X11) or a widget/detail/ header;
#   - widget/detail/ outside widget/detail/gtk/ includes GTK, GDK, GIO or X11: those files are compiled into
#     the portable toolkit library, which tests link without the GTK backend (Cairo, Pango and the GLib
#     object basics Pango stands on are the canvas's own and stay allowed there);
#   - core/ includes widget/, views/, app/, fileops/, usage/ or tools/;
#   - widget/ (detail/ included) includes core/, views/, app/, fileops/, usage/, tools/ or platform/: the
#     toolkit stands on its own, and its seams to the backend are declared in widget/ itself;
#   - views/ includes app/ or tools/; fileops/ includes views/, app/ or tools/; usage/ includes widget/,
#     views/, fileops/, app/ or tools/; tools/ includes app/ or views/ (the shell links the tools);
#   - app/surfaces/ includes app/main_window.h: a surface reaches the window through its host interface;
#   - platform/ includes core/, widget/, views/, app/, fileops/, usage/ or tools/.
# The files are found with find (build trees and hidden folders skipped), so the check needs no git; finding
# no file at all is a failure, not a pass. Usage: check-includes.sh [SOURCE_ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
gtk_headers="${include}(gtk/|gdk/|gdk-pixbuf/|gio/|X11/)"
platform_headers="${include}(gtk/|gdk/|gdk-pixbuf/|gio/|glib|cairo|pango|jpeglib|turbojpeg|png\.h|gif_lib|webp/|tiffio|tiff\.h|libheif/|jxl/|lcms2|libexif/|curl/|libimagequant|archive\.h|archive_entry\.h|unarr\.h|expat|sys/socket|sys/un\.h|X11/)"
layers() { echo "${include}($(IFS='|'; echo "$*"))/"; }

status=0

# The C++ sources below the given folders (those that exist), one per line.
sources() {
  local dirs=()
  for dir in "$@"; do [[ -d "$dir" ]] && dirs+=("$dir"); done
  [[ ${#dirs[@]} -gt 0 ]] || return 0
  find "${dirs[@]}" -type d \( -name build -o -name 'build-*' -o -name 'build_*' -o -name '.*' \) -prune -o \
    -type f \( -name '*.h' -o -name '*.cpp' \) -print | sort
}

# forbid MESSAGE PATTERN FILE...: reports every include line of the files that matches the pattern.
forbid() {
  local message=$1 pattern=$2
  shift 2
  [[ $# -gt 0 ]] || return 0
  local hits rc=0
  hits=$(grep -HnE -- "$pattern" "$@") || rc=$?
  if [[ $rc -eq 0 ]]; then
    echo "$message"
    echo "$hits"
    status=1
  elif [[ $rc -ne 1 ]]; then
    echo "check-includes: grep could not read the sources" >&2
    exit 2
  fi
}

mapfile -t all < <(sources app core views fileops usage tools widget platform)
if [[ ${#all[@]} -eq 0 ]]; then
  echo "check-includes: no sources found below $(pwd); nothing was checked" >&2
  exit 1
fi
mapfile -t portable < <(sources app core views fileops usage tools widget | grep -v '^widget/detail/' || true)
mapfile -t canvas < <(sources widget/detail | grep -v '^widget/detail/gtk/' || true)
mapfile -t core < <(sources core)
mapfile -t widget < <(sources widget)
mapfile -t views < <(sources views)
mapfile -t fileops < <(sources fileops)
mapfile -t usage < <(sources usage)
mapfile -t tools < <(sources tools)
mapfile -t platform < <(sources platform)

forbid "Platform headers in portable code (move the code behind an interface in platform/ or widget/detail/):" \
  "$platform_headers" "${portable[@]}"
forbid "GTK, GDK, GIO or X11 outside the GTK backend (the rest of widget/detail/ is compiled into the portable toolkit; move the code to widget/detail/gtk/ behind a seam declared in widget/):" \
  "$gtk_headers" "${canvas[@]}"
forbid "widget/detail/ headers in portable code (declare the seam in widget/, define it in widget/detail/):" \
  "${include}widget/detail/" "${portable[@]}"
forbid "core/ must not include the toolkit or the layers above it:" \
  "$(layers widget views app fileops usage tools)" "${core[@]}"
forbid "widget/ must not include the program's layers or platform/:" \
  "$(layers core views app fileops usage tools platform)" "${widget[@]}"
forbid "views/ must not include app/ or tools/:" "$(layers app tools)" "${views[@]}"
forbid "fileops/ must not include views/, app/ or tools/:" "$(layers views app tools)" "${fileops[@]}"
forbid "usage/ must not include the toolkit, views/, fileops/, app/ or tools/:" \
  "$(layers widget views fileops app tools)" "${usage[@]}"
mapfile -t surfaces < <(sources app/surfaces)
forbid "app/surfaces/ must not include the controller (ask the window through app/surfaces/surface_host.h):" \
  "${include}app/main_window\\.h" "${surfaces[@]}"
forbid "tools/ must not include app/ or views/:" "$(layers app views)" "${tools[@]}"
forbid "platform/ must not include the layers above it:" \
  "$(layers core widget views app fileops usage tools)" "${platform[@]}"
exit $status
