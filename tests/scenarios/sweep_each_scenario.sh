#!/usr/bin/env bash
# The host-fault sweep with each scenario in a process of its own:
#   sweep_each_scenario.sh RUNNER EXE [SHARDS [FILTER [GROUP]]]
# Each load of the DLL under Wine keeps one thread-local storage slot of the
# process (its static runtime never frees it), and a process has about a
# thousand. A scenario whose triples come near that is split into SHARDS
# processes (a number n); SHARDS i/n runs the i-th of n shards only (from 0).
# FILTER (a --gtest_filter pattern) picks the scenarios; GROUP g/k takes every
# k-th of them from the g-th (from 0), so that k tests share the sweep.
# A failing triple is printed as the command that runs it alone.
# JOLVENT_FAULT_SWEEP (1 or first) is passed on from the caller.
set -euo pipefail
runner=$1 exe=$2 shards=${3:-1} filter=${4:-*} group=${5:-0/1}
first=0
if [[ $shards == */* ]]; then
  first=${shards%/*} shards=${shards#*/}
  last=$first
else
  last=$((shards - 1))
fi
export JOLVENT_FAULT_SWEEP=${JOLVENT_FAULT_SWEEP:-first}
scenarios=$("$runner" "$exe" --gtest_list_tests --gtest_filter="$filter" | tr -d '\r' | awk '
  /^[^ ]/ { suite = $1; next }
  /^  / { print suite $1 }' | awk -v group="$group" '
  BEGIN { split(group, g, "/") }
  (NR - 1) % g[2] == g[1]')
started=$SECONDS
total=0 unreached=0 runs=0 failed=()
for scenario in $scenarios; do
  for ((shard = first; shard <= last; ++shard)); do
    runs=$((runs + 1))
    status=0
    output=$(JOLVENT_FAULT_SWEEP_SHARD=$shard/$shards \
      "$runner" "$exe" --gtest_filter="$scenario" --gtest_repeat=-1 --gtest_brief=1 \
      2>&1 | tr -d '\r') || status=$?
    count=$(sed -n 's/^fault sweep: \([0-9]*\) .*/\1/p' <<<"$output")
    if [[ -z $count || $status != 0 ]]; then
      echo "$scenario (shard $shard/$shards): the sweep failed or did not end (status $status)"
      grep -E '^(failed|.*Failure)' <<<"$output" |
        sed -E "s#^(failed, run alone with: .*) [^ ]+ (--gtest_filter=.*)#\1 $runner $exe \2#" ||
        tail -20 <<<"$output"
      failed+=("$scenario")
      continue
    fi
    total=$((total + count))
    unreached=$((unreached + $(sed -n 's/^fault sweep: .* \([0-9]*\) not reached$/\1/p' <<<"$output")))
  done
done
echo "fault sweep: $total (scenario, operation, call) triples run in $runs processes" \
  "in $((SECONDS - started)) s, $unreached not reached, ${#failed[@]} failed"
((${#failed[@]} == 0))
