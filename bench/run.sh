#!/usr/bin/env bash
# Times the service records window, the counter's save and correction load, then the customer and
# goods lists and the bill-rate list's refused deletes, on five years of a busy shop's work; the
# post-code directory on the shipped directory; back-up and compaction on a copy of the five-year
# file; a receipt to PDF and the report engine's pagination of a long list.
#
# Installs the build packages (scripts/deps.sh, nothing else), builds the generator and the
# benchmark (Release, build-bench), makes bench/data/Velmora.mdb once (kept for later runs; delete
# it to make it again), then runs the benchmarks offscreen. Arguments go to bench_records
# (--runs N, --search TEXT, --sql); BENCH_YEARS, BENCH_PER_DAY, BENCH_SEED, BENCH_CUSTOMERS and BENCH_GOODS choose the data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
./scripts/deps.sh

build=$root/build-bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON -DVELMORA_TESTS=OFF >/dev/null
cmake --build "$build" --target velmora_gen bench_records bench_counter bench_customers bench_postcodes bench_admin bench_report bench_slips bench_remittance bench_closing -j "$(nproc)"
# The postal summary and the service report.
cmake --build "$build" --target bench_summaries -j "$(nproc)"
# The bill-rate list.
cmake --build "$build" --target bench_rates -j "$(nproc)"

db=$root/bench/data/Velmora.mdb
if [ ! -f "$db" ]; then
  mkdir -p "$(dirname "$db")"
  echo "Making $db (five years, about a minute or two) ..."
  "$build/bench/velmora_gen" --out "$db" --years "${BENCH_YEARS:-5}" --per-day "${BENCH_PER_DAY:-300}" \
    --seed "${BENCH_SEED:-20261226}" --customers "${BENCH_CUSTOMERS:-10000}" --goods "${BENCH_GOODS:-2000}"
fi

export QT_QPA_PLATFORM=offscreen
status=0
"$build/bench/bench_records" --db "$db" --all-views "$@" || status=$?
"$build/bench/bench_counter" --db "$db" || status=$?
"$build/bench/bench_customers" --db "$db" || status=$?
"$build/bench/bench_postcodes" || status=$?
"$build/bench/bench_admin" --db "$db" || status=$?
"$build/bench/bench_report" --db "$db" || status=$?
# After the others: the postal summary and the service report.
"$build/bench/bench_summaries" --db "$db" || status=$?
# The bill-rate list's refused deletes.
"$build/bench/bench_rates" --db "$db" || status=$?
"$build/bench/bench_slips" --db "$db" || status=$?
# After the others: the remittance list's views, then the closing window's views and ticks (on a
# copy of the file, which its ticks write).
"$build/bench/bench_remittance" --db "$db" || status=$?
"$build/bench/bench_closing" --db "$db" || status=$?
exit $status
