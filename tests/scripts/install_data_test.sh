#!/usr/bin/env bash
# What an install puts beside the programs passes the desktop's own validators: the packaged desktop entry
# (desktop-file-validate, every picture and archive type and the mark that keeps registrations off it), the
# AppStream metadata (appstreamcli, without the network) and the manual page (groff's warnings); the licence
# every one of them and the Debian copyright file names is the one LICENSE holds.
# Usage: install_data_test.sh PACKAGED_ENTRY METAINFO MANUAL_PAGE COPYRIGHT LICENSE
set -euo pipefail
entry=$1 metainfo=$2 manual=$3 copyright=$4 licence=$5
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
for type in image/jpeg image/png image/webp application/vnd.comicbook+zip application/vnd.comicbook-rar \
  application/x-cb7 application/x-cbt application/vnd.rar application/x-rar application/x-7z-compressed \
  application/x-tar; do
  grep -qE "^MimeType=(.*;)?${type//+/\\+};" "$entry" || fail "the packaged entry lacks $type"
done
grep -qx 'X-QuarloView-Packaged=true' "$entry" || fail "the packaged entry is not marked as installed"

report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $report"

grep -qx '  <project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
  fail "the AppStream metadata does not name GPL-3.0-or-later as the project's licence"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
  fail "the copyright file is not in Debian's machine-readable format"
[[ $(grep -c '^License: GPL-3.0-or-later$' "$copyright") -eq 2 ]] ||
  fail "the copyright file does not license every file under GPL-3.0-or-later with its text"
head -n 2 "$licence" | grep -q 'GNU GENERAL PUBLIC LICENSE' && grep -q 'Version 3, 29 June 2007' "$licence" ||
  fail "LICENSE does not hold the GNU General Public License, version 3"

report=$(groff -man -ww -z "$manual" 2>&1)
[[ -z $report ]] || fail "groff: $report"

((failures == 0)) && echo "install data: all checks passed"
exit $((failures > 0))
