#!/usr/bin/env bash
# The real program under load on a desktop of its own: a hundred quick clicks on a picture and
# fifty starts in a row (tests/system/load_test.py). Builds like the test run (sanitizers on)
# and takes several minutes, so it is not part of it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELKO_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target Zelko zelko-browser zelko_data uninstall zelko_test_window
exec bash tests/system/xsession.sh dbus-run-session -- /usr/bin/python3 tests/system/load_test.py \
  "$build/program/Zelko" "$build/tests/zelko_test_window"
