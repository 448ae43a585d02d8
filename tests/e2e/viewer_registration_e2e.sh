#!/usr/bin/env bash
# The installer actions in test mode, with this test's own XDG folders: "associate" registers the
# recommended types below K\Machine and writes the machine's desktop entry in the user's data folder;
# "dissociate" removes that and leaves a user registration alone; "uninstall" removes both and the file
# manager's menu. No action makes the viewer the default handler; an unknown action fails and does nothing.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"

machine_entry="$XDG_DATA_HOME/quarloview/machine/applications/quarloview.desktop"
user_entry="$XDG_DATA_HOME/applications/quarloview.desktop"
nemo_images="$XDG_DATA_HOME/nemo/actions/quarloview-images.nemo_action"
dolphin_menu="$XDG_DATA_HOME/kio/servicemenus/quarloview.desktop"
machine_key='Software\QuarloTest\Machine'
user_key='Software\QuarloTest\Registration'

command -v desktop-file-validate > /dev/null || skip "desktop-file-validate is missing (package desktop-file-utils)"

# has_key PATH: whether the hive file has a key with exactly this path.
has_key() { grep -qxF "[\"$1\"]" "$hive"; }

no_default_handler() {
  local list
  for list in "$XDG_CONFIG_HOME/mimeapps.list" "$XDG_DATA_HOME/applications/mimeapps.list"; do
    [[ ! -e $list ]] || fail "a default handler list was written: $list"
  done
}

# "associate": the recommended types, the trace line with their number, the layout, a valid entry.
expect_exit 0 "$QUARLO_BIN/quarloview" --installer-associate
wait_for_line '^installer associate [0-9]+ ok$'
count=$(grep -oE '^installer associate [0-9]+' "$probe_trace" | grep -oE '[0-9]+$')
((count >= 4)) || fail "associate registered only $count types"
for key in "$machine_key\\Classes\\QuarloView.jpg\\DefaultIcon" "$machine_key\\Classes\\.cbz\\OpenWithProgids" \
           "$machine_key\\Software\\QuarloView\\Capabilities\\FileAssociations" \
           "$machine_key\\Classes\\Applications\\QuarloView.exe\\SupportedTypes"; do
  has_key "$key" || fail "the hive has no key $key"
done
! has_key "$machine_key\\Classes\\QuarloView.zip" || fail "zip was registered"
! grep -qF '["Software\Classes' "$hive" || fail "test mode wrote outside its key"
[[ -f $machine_entry ]] || fail "associate wrote no desktop entry"
desktop-file-validate "$machine_entry" || fail "the machine's desktop entry is not valid: $(cat "$machine_entry")"
grep -qE '^MimeType=(.*;)?image/jpeg;' "$machine_entry" || fail "the entry does not list image/jpeg"
grep -qE '^MimeType=(.*;)?application/vnd\.comicbook\+zip;' "$machine_entry" || fail "the entry does not list CBZ"
! grep -qE '^MimeType=(.*;)?application/zip;' "$machine_entry" || fail "the entry lists ZIP, which was not registered"
[[ ! -e $user_entry ]] || fail "associate wrote the user's entry"

# A user registration made meanwhile, as the settings dialog makes it.
expect_exit 0 "$QUARLO_TEST_BIN/registration_probe" types jpg png
expect_exit 0 "$QUARLO_TEST_BIN/registration_probe" menu 1 0 1 0
[[ -f $user_entry ]] || fail "the user's registration wrote no desktop entry"
desktop-file-validate "$user_entry" || fail "the user's desktop entry is not valid: $(cat "$user_entry")"
grep -qx 'MimeType=image/jpeg;image/png;' "$user_entry" || fail "the user's entry lists other types: $(cat "$user_entry")"
[[ -f $nemo_images && -x $dolphin_menu ]] || fail "the file manager's menu files were not written"
has_key "$user_key\\Classes\\Directory\\shell\\QuarloView.View" || fail "the folder verb is not in the hive"

# "dissociate" removes the machine's registration only.
expect_exit 0 "$QUARLO_BIN/quarloview" --installer-dissociate
wait_for_line '^installer dissociate ok$'
[[ ! -e $machine_entry ]] || fail "dissociate left the machine's desktop entry"
! grep -qF "[\"$machine_key\\Classes\\QuarloView." "$hive" || fail "dissociate left a ProgId of the machine"
[[ -f $user_entry ]] || fail "dissociate removed the user's desktop entry"
has_key "$user_key\\Classes\\QuarloView.jpg" || fail "dissociate removed the user's registration"

# "uninstall" removes every registration and the menu.
expect_exit 0 "$QUARLO_BIN/quarloview" --installer-associate
expect_exit 0 "$QUARLO_BIN/quarloview" --installer-uninstall
wait_for_line '^installer uninstall ok$'
for gone in "$machine_entry" "$user_entry" "$nemo_images" "$dolphin_menu"; do
  [[ ! -e $gone ]] || fail "uninstall left $gone"
done
# No key and no value of the viewer is left: ProgIds, verbs, OpenWith entries.
left=$(grep -E '^(\[".*\\|")QuarloView\.' "$hive" || true)
[[ -z $left ]] || fail "uninstall left keys or values in the hive: $left"
no_default_handler

# An unknown action fails and writes nothing.
before=$(wc -l < "$probe_trace")
expect_exit 1 "$QUARLO_BIN/quarloview" --installer-everything
(($(wc -l < "$probe_trace") == before)) || fail "an unknown action wrote a trace line"
echo PASS
