#!/usr/bin/env bash
# fuzz/run.sh BUILD_DIR SECONDS: runs every harness for SECONDS on its seeds and the corpus it
# grew in earlier runs (BUILD_DIR/fuzz/corpus). A crash or an oracle failure leaves its input in
# BUILD_DIR/fuzz/crashes and makes the run fail.
set -uo pipefail
build=$1
seconds=$2
dir="$build/fuzz"
mkdir -p "$dir/corpus" "$dir/crashes"
# The harnesses make and remove a scratch folder per input: on a memory file system when there
# is one.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
failed=()
for harness in "$dir"/*_fuzz; do
  name=$(basename "$harness" _fuzz)
  mkdir -p "$dir/corpus/$name"
  echo "fuzzing $name for ${seconds}s"
  if ! "$harness" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=8192 \
      -print_final_stats=0 -artifact_prefix="$dir/crashes/$name-" \
      "$dir/corpus/$name" "$dir/seeds/$name" >"$dir/$name.log" 2>&1; then
    tail -n 40 "$dir/$name.log"
    failed+=("$name")
  else
    grep -E '^Done|^#[0-9]+.*DONE' "$dir/$name.log" | tail -n 1
  fi
done
if ((${#failed[@]})); then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $dir/crashes)" >&2
  exit 1
fi
