#!/usr/bin/env bash
# What an install puts beside the programs passes the desktop's own validators: the packaged desktop entry
# (desktop-file-validate, every picture and archive type and the mark that keeps registrations off it), the
# AppStream metadata (appstreamcli, without the network) and the manual page (groff's warnings).
# Usage: install_data_test.sh PACKAGED_ENTRY METAINFO MANUAL_PAGE
set -euo pipefail
entry=$1 metainfo=$2 manual=$3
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

report=$(groff -man -ww -z "$manual" 2>&1)
[[ -z $report ]] || fail "groff: $report"

((failures == 0)) && echo "install data: all checks passed"
exit $((failures > 0))
