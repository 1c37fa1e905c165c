#!/usr/bin/env bash
# The one test command. Installs what is missing and builds (scripts/setup.sh),
# fuzzes every reader of outside bytes (scripts/fuzz.sh), then runs the whole
# suite with ctest and exits non-zero when anything failed.
#
# Run as root (as CI runs it), the suite runs as the unprivileged user 65534,
# so that the tests of unreadable and unwritable files run instead of
# skipping; it keeps one capability, that of marking files immutable, with
# which the archive tests hold a file in place. The test executables are
# copied to a folder that user owns, since the checkout may lie where it
# cannot reach (under /root, say). A 256 KiB file system is mounted for the
# tests of a full disk and named in HOURLOOM_TEST_SMALL_FS.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

fuzz_status=0
scripts/fuzz.sh || fuzz_status=$?

# The suite's output comes after the list of the test functions that
# skipped (ctest itself does not show them), so that its summary closes.
output="$(mktemp)"
show_results() {
  local skipped
  skipped="$(grep -h '^SKIP   :' "$1/Testing/Temporary/LastTest.log" 2>/dev/null || true)"
  if [ -n "$skipped" ]; then
    echo "Test functions skipped: $(printf '%s\n' "$skipped" | wc -l)"
    printf '%s\n' "$skipped"
  else
    echo "Test functions skipped: none"
  fi
  cat "$output"
}

test_status=0
if [ "$(id -u)" -ne 0 ]; then
  trap 'rm -f "$output"' EXIT
  QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure >"$output" 2>&1 || test_status=$?
  show_results build
else
  user=65534
  stage="$(mktemp -d /tmp/hourloom-tests.XXXXXX)"
  cleanup() {
    if mountpoint -q "$stage/small"; then umount "$stage/small"; fi
    rm -rf "$stage" "$output"
  }
  trap cleanup EXIT
  chmod 755 "$stage"
  mkdir -p "$stage/home" "$stage/run" "$stage/small" "$stage/build"
  chmod 700 "$stage/run"

  # The suite's CTest files and executables, with the build folder's path
  # changed to the copy's.
  build="$(cd build && pwd -P)"
  (cd "$build" && find . -path '*/CMakeFiles' -prune -o -type f \( -name CTestTestfile.cmake -o -perm -u+x \) -print) |
    while IFS= read -r f; do
      mkdir -p "$stage/build/$(dirname "$f")"
      cp "$build/$f" "$stage/build/$f"
    done
  pattern="$(printf '%s' "$build" | sed 's/[]\/$*.^[#&]/\\&/g')"
  replacement="$(printf '%s' "$stage/build" | sed 's/[\/#&]/\\&/g')"
  find "$stage/build" -name CTestTestfile.cmake -exec sed -i "s#$pattern#$replacement#g" {} +
  chown -R "$user:$user" "$stage"

  vars=(PATH="$PATH" HOME="$stage/home" USER=nobody LOGNAME=nobody XDG_RUNTIME_DIR="$stage/run"
        LANG="${LANG:-C.UTF-8}" QT_QPA_PLATFORM=offscreen)
  if [ -n "${CI:-}" ]; then vars+=(CI="$CI"); fi
  if mount -t tmpfs -o size=256k,mode=0755,uid=$user,gid=$user hourloom-small "$stage/small"; then
    vars+=(HOURLOOM_TEST_SMALL_FS="$stage/small")
  else
    echo "No small file system could be mounted; the full-disk tests will skip." >&2
  fi

  setpriv --reuid=$user --regid=$user --clear-groups \
          --inh-caps=-all,+linux_immutable --ambient-caps=-all,+linux_immutable \
          --bounding-set=-all,+linux_immutable -- \
    env -i "${vars[@]}" \
    ctest --test-dir "$stage/build" --output-on-failure >"$output" 2>&1 || test_status=$?
  show_results "$stage/build"
fi

if [ "$fuzz_status" -ne 0 ]; then
  echo "Fuzzing failed (see above)."
  exit "$fuzz_status"
fi
exit "$test_status"
