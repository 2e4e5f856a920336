#!/usr/bin/env bash
# Zelko's benchmark suite: builds the release build with the benchmark programs, installs CopyQ
# (the Qt tray program the figures are compared with), and measures on a virtual display of its
# own (Xvfb, openbox, a tray) everything a user waits for. Each figure is repeated and its
# median printed beside its budget and CopyQ's figure of the same run, as a Markdown table.
#
#   bash scripts/bench.sh             # about 20 minutes
#
# BENCH_ROUNDS (default 5) sets the repetitions of the quick figures, BENCH_MINUTE_ROUNDS
# (default 3) those of the memory after a minute hidden. This is a measurement, not a test: it
# fails only when it cannot measure, never because a budget is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release

if [ "${1:-}" != "--in-virtual-display" ]; then
  bash scripts/setup.sh
  if ! command -v copyq >/dev/null; then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends \
      -o DPkg::Lock::Timeout=600 copyq
  fi
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DZELKO_SANITIZE=OFF -DZELKO_TESTS=ON -DZELKO_BENCH=ON >/dev/null
  cmake --build "$build" -j 2 --target Zelko zelko-browser zelko_data zelko_test_window \
    typing_benchmark zelko_library_bench zelko_desktop_probe
  exec bash tests/system/xsession.sh bash "$0" --in-virtual-display
fi

rounds=${BENCH_ROUNDS:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/zelko-bench-suite-XXXXXX")
trap 'rm -rf "$work"' EXIT
results="$work/results"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

echo "bench: large libraries" >&2
"$build/bench/zelko_library_bench" --benchmark_repetitions="$rounds" --benchmark_format=json \
  >"$work/library.json" 2>/dev/null
python3 - "$work/library.json" >>"$results" <<'EOF'
import json, sys
for run in json.load(open(sys.argv[1]))["benchmarks"]:
    if run.get("run_type") == "iteration":  # each repetition, in milliseconds
        print(run["run_name"], run["real_time"])
EOF

echo "bench: typing" >&2
for _ in $(seq 3); do
  "$build/tests/typing_benchmark" 2000 us |
    awk '/^sent:/ {print "typing_sent", $4} /^arrived:/ {print "typing_arrived", $4}' >>"$results"
done

echo "bench: the main program and CopyQ" >&2
bash scripts/bench-main.sh "$build" "$results"

python3 - "$results" "$(nproc)" "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2)" \
  "$load_before" "$(cut -d' ' -f1-3 /proc/loadavg)" <<'EOF'
import statistics, sys

samples = {}
for line in open(sys.argv[1]):
    name, value = line.split()
    samples.setdefault(name, []).append(value)

def median(name):
    values = samples.get(name, [])
    if not values or "timeout" in values:
        return None
    return statistics.median(float(v) for v in values)

def shown(value, unit):
    if value is None:
        return "timed out"
    if unit == "MiB":
        return "%.1f MiB" % value
    if unit == "ms" and value < 10:
        return "%.2f ms" % value
    return "%.0f %s" % (value, unit)

def count(name):
    return len(samples.get(name, []))

rows = []
def row(figure, zelko, unit, budget=None, copyq=None, factor=1.0):
    z, c = median(zelko), median(copyq) if copyq else None
    if copyq:
        limit = None if c is None else c * factor
        budget_text = ("≤ CopyQ's" if factor == 1.0 else "≤ %.1f × CopyQ's" % factor)
        if limit is not None:
            budget_text += " (%s)" % shown(limit, unit)
    elif budget is not None:
        limit, budget_text = budget, shown(budget, unit)
    else:
        limit, budget_text = None, "–"
    met = "–" if limit is None and budget is None and not copyq else (
        "yes" if z is not None and limit is not None and z <= limit else "**no**")
    rows.append((figure, budget_text, shown(z, unit) + " (%d)" % count(zelko),
                 shown(c, unit) if copyq else "–", met))

row("start to tray icon", "start_zelko", "ms", copyq="start_copyq")
row("memory hidden in the tray, 5 s after start", "idle_zelko", "MiB", copyq="idle_copyq")
row("memory hidden for 65 s after the window was shown once", "minute_zelko", "MiB",
    copyq="minute_copyq", factor=1.5)
row("Ctrl+Alt+S to page drawn, warm (shown before, helper running)", "warm_zelko", "ms", 150)
row("Ctrl+Alt+S to page drawn, cold (first showing after start)", "cold_zelko", "ms", 600)
row("click on a picture to pasted, beyond the two 500 ms waits", "pasted_zelko", "ms", 150)
row("5,000-picture category: page file listed and written", "CategoryPageFile", "ms", 20)
row("5,000-picture category: click to first and last visible row drawn", "drawn5000_zelko",
    "ms", 500)
row("2,000-category catalogue (`LoadCatalogue`)", "LoadCatalogue", "ms", 50)
row("10,000-text language file (`InitTranslation`)", "InitTranslation", "ms", 20)
row("501-section definition list (`LoadMailDefs`)", "LoadMailDefs", "ms", 20)
row("memory shown", "shown_zelko", "MiB")
row("memory in the first seconds after hiding (helper still running)", "hidden_zelko", "MiB")
row("from the 5,000-picture page, click to a one-picture category drawn", "back5000_zelko", "ms")
row("typing, keys sent", "typing_sent", "characters/s")
row("typing, keys arrived in the test window", "typing_arrived", "characters/s")

print()
print("Medians (number of samples in brackets); %s cores (%s), load average %s before and %s after."
      % (sys.argv[2], sys.argv[3].strip(), sys.argv[4], sys.argv[5]))
print()
print("| figure | budget | Zelko | CopyQ | met |")
print("|---|---|---|---|---|")
for r in rows:
    print("| " + " | ".join(r) + " |")
EOF
