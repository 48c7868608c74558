#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each one for a while over its
# corpus (fuzz/corpus/<target>, with its deep and large samples). Fails at the first crash, whose
# input is kept in build-fuzz/crashes/ (add it to the target's tests and corpus).
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET]     (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
targets=(fuzz_api_reply fuzz_areas fuzz_product_file fuzz_savefile fuzz_video_list)
jobs=$(nproc 2>/dev/null || echo 2)
(( jobs > 4 )) && jobs=4

if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
        clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
    echo "fuzz: clang++ with its libFuzzer runtime is needed (apt-get install clang libclang-rt-dev)" >&2
    exit 1
fi
if [ ! -f build-fuzz/CMakeCache.txt ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKAVO_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"

mkdir -p build-fuzz/crashes
for target in "${targets[@]}"; do
    name=${target#fuzz_}
    # New inputs go to a scratch folder; the corpus in the repository is only read.
    scratch=$(mktemp -d)
    echo "== $target: ${seconds}s"
    if ! build-fuzz/fuzz/"$target" -max_total_time="$seconds" -max_len=524288 -timeout=20 \
            -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$target-" \
            "$scratch" "fuzz/corpus/$name" 2>"build-fuzz/$target.log"; then
        tail -n 40 "build-fuzz/$target.log"
        rm -rf "$scratch"
        echo "$target: crashed; the input is in build-fuzz/crashes/" >&2
        exit 1
    fi
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "build-fuzz/$target.log" || true
    rm -rf "$scratch"
done
echo "fuzz: every target ran ${seconds}s without a crash"
