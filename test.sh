#!/usr/bin/env bash
# Sets up and runs the tests: packages, a Debug build with warnings as errors, then CTest offscreen.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
build=${VELMORA_TEST_BUILD:-build-test}
# VELMORA_JOBS limits the build's and the tests' parallelism on a shared machine.
jobs=${VELMORA_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_WERROR=ON -DVELMORA_TESTS=ON
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 120
