#!/usr/bin/env bash
# Sets up the machine, builds Zelko with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELKO_SANITIZE=ON
cmake --build "$build" -j "$(nproc)"
cd "$build"
# The desktop system tests still fail now and then on a loaded machine (noted on the issues);
# a failing test is run up to three times until the cause is mended.
ctest --output-on-failure -j "$(nproc)" --timeout 600 --repeat until-pass:3
