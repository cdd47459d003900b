#!/usr/bin/env bash
# Builds the IR core's, the engine's, the live monitor's, the device link's and the serial ports' tests with
# ThreadSanitizer in build/tsan and runs the tests where threads meet: the mix
# engine's running thread, its services and the session document (device
# exports, session load and save while the engine runs), filters swapped
# under a running audio thread, live monitoring on a JACK dummy device, every
# device link test (the I/O thread, the serial thread and the image sender
# against the emulated unit), the serial-port and port-listing tests, and the
# third-generation worker stopped, destroyed or losing its unit's port in the
# middle of its jobs, and the batch tools' runs cancelled, deleted and closed
# with their tool in the middle of a run, the missing-IR search's walk with
# its panel (held, cancelled, the panel gone first), the web-page link's
# opener thread and the IR importer's worker (a load placed, turned away or
# cancelled while a slow folder holds its reads). Any data race fails the run. A gtest filter given as the first argument replaces
# the engine's default selection; TAVRIN_TSAN_LINK_FILTER narrows the device
# link's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
source "$root/scripts/env.sh"

build="${TAVRIN_TSAN_BUILD:-$root/build/tsan}"
filter="${1:-ServicesFixture.*:SessionDocumentFixture.*:EngineFixture.TheThreadSleepsUntilSomethingChanges}"
live_filter="LiveMonitoringThreads.*:*LiveMonitoringJack.*:LiveFixture.*"
link_filter="${TAVRIN_TSAN_LINK_FILTER:-*}"
worker_filter="V3CommThreadTest.*Running*:V3CommThreadTest.PortGone*:V3CommThreadTest.Model16Scratchpad*:V3CommThreadTest.NoLink*:V3CommThreadTest.Preset*:ThirdGenerationPreset.*"

cmake -S "$root" -B "$build" "${cmake_common[@]}" "${threads_build[@]}"
cmake --build "$build" --target tavrin_ir_core_tests tavrin_ir_engine_tests tavrin_ir_live_tests tavrin_device_link_tests tavrin_device_transactions_tests tavrin_platform_tests tavrin_tools_batch_tests tavrin_searchpaths_tests tavrin_app_link_tests tavrin_app_import_tests

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp:${TSAN_OPTIONS:-}"
"$build/tests/ir/core/tavrin_ir_core_tests" --gtest_filter="IRBatchLoaderThreads.*"
"$build/tests/ir/engine/tavrin_ir_engine_tests" --gtest_filter="$filter"
"$build/tests/ir/live/tavrin_ir_live_tests" --gtest_filter="$live_filter"
"$build/tests/device/link/tavrin_device_link_tests" --gtest_filter="$link_filter"
"$build/tests/device/transactions/tavrin_device_transactions_tests" --gtest_filter="$worker_filter"
"$build/tests/platform/tavrin_platform_tests"
# The batch tools' dialogs build their widgets, so they run with a display.
with_display "$build/tests/tools/batch/tavrin_tools_batch_tests" --gtest_filter="BatchWorkerThreads.*"
with_display "$build/tests/tools/searchpaths/tavrin_searchpaths_tests" --gtest_filter="IRSearchThread.*:IRSearchDialog.*"
with_display "$build/tests/app/tavrin_app_link_tests"
with_display "$build/tests/app/tavrin_app_import_tests"
