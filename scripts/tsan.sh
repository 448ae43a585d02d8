#!/usr/bin/env bash
# Builds the tests of the parts that run threads with the thread sanitizer (build/tsan) and runs them: the
# picture cache and its loader threads, the conversion's worker, the clipboard copy's encoder (with the
# file commands), the usage client's sender, the posting of results back to the user-interface thread,
# the single-instance link, the shared files written from several threads (trace, hive, ZIP reads), and
# the stream archive reader's cursors, and the desktop-entry cache refresh's worker. A report fails the run.
# Usage: scripts/tsan.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/tsan
tests=(picture_cache_test convert_command_test convert_one_test file_commands_test usage_client_test
       usage_stats_test post_queue_test single_instance_test trace_test hive_test zip_reader_test
       portal_wallpaper_test stream_archive_reader_test desktop_refresh_test)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARLO_TSAN=ON -DQUARLO_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${tests[@]}"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp"
failed=0
for test in "${tests[@]}"; do
  if "$build/tests/$test" --gtest_brief=1 > "$build/$test.log" 2>&1; then
    echo "$test: passed"
  else
    echo "$test: FAILED (see $build/$test.log)"
    failed=1
  fi
done
exit $failed
