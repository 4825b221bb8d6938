# Sourced by scripts/sanitize, scripts/fuzz and scripts/reliability: the sanitized build and the
# sanitizers' run-time options.

source "$(dirname "${BASH_SOURCE[0]}")/deps.sh"

ORSA_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ORSA_BUILD=${ORSA_ASAN_BUILD:-$ORSA_TOP/build-asan}

# Errors end the program with a report and a non-zero status; leaks are checked at exit.
# Suppressions cover only leaks of third-party libraries (each entry says whose and why).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:check_initialization_order=1:strict_init_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ORSA_TOP/scripts/lsan.supp:print_suppressions=0}

# Configures (clang, sanitizers, fuzz targets) and builds $ORSA_BUILD; extra arguments name targets.
orsa_sanitized_build() {
  orsa_install_deps clang libclang-rt-14-dev
  CC=clang CXX=clang++ cmake -S "$ORSA_TOP" -B "$ORSA_BUILD" -G Ninja \
    -DORSA_SANITIZE=ON -DORSA_FUZZ=ON -DORSA_BUILD_BENCH=OFF >/dev/null
  local targets=()
  local target
  for target in "$@"; do
    targets+=(--target "$target")
  done
  cmake --build "$ORSA_BUILD" -j "$(nproc)" "${targets[@]}"
}
