#!/usr/bin/env bash
# Installs what the tests need, checks the sources' format, then builds and runs every
# suite, each build with warnings as errors:
#   build/           the program and all tests (the exhaustive colour test included);
#                    the X11 backend's suites in a section of their own, each run in a
#                    private Xvfb session (scripts/x11-session.sh)
#   build-portable/  the colour readout forced onto its portable arithmetic
#   build-sanitize/  the tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   build-clang/     everything built by Clang, its fast suites run
#   build-release/   the release build, its headless suites, and the Debian package made
#                    from it and checked (tests/package)
#   build-trixie/    in a Debian 13 root (build-roots/trixie): the build, its headless,
#                    X11 and Wayland suites, and the program on real GNOME, KDE Plasma,
#                    sway and labwc
#   build-i686/, build-x86_64/  the Windows programs (scripts/build-windows.sh), both
#                    with their tests, which run under Wine: the x86_64 build's under
#                    wine64, the i686 build's under the 32-bit loader where the machine
#                    runs 32-bit code (scripts/runs-32-bit.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-deps.sh test

section() { printf '\n=== %s === (%d s in)\n' "$*" "$SECONDS"; }

section "format"
# Every tracked C++ file as .clang-format lays it out with clang-format 19, on every
# machine: versions lay out some code differently. `clang-format-19 -i FILE` fixes one.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  report=$(git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format-19 --dry-run --Werror 2>&1) || {
    unformatted=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
      <<<"$report" | sort -u)
    if [ -n "$unformatted" ]; then
      printf 'not formatted by clang-format 19:\n%s\n' "$unformatted" | sed '2,$s/^/  /'
    else
      echo "$report"  # clang-format itself failed
    fi >&2
    exit 1
  }
else
  echo "not a git checkout: no list of tracked files to check"
fi

# The backends stand side by side: none includes another's headers, and what they share
# (unix/, dbus/, text/) includes none of theirs; only native/ chooses among them.
crossing=$(for folder in null x11 wayland win32 unix dbus text; do
  grep -rnE '#include "platform/(null|x11|wayland|win32)/' "platform/$folder" |
    grep -v "#include \"platform/$folder/" || true
done)
if [ -n "$crossing" ]; then
  printf 'a backend includes another backend:\n%s\n' "$crossing" >&2
  exit 1
fi

section "main build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHUEVISTA_WERROR=ON \
  -DHUEVISTA_BUILD_TESTS=ON -DHUEVISTA_BUILD_BENCHMARKS=ON -DHUEVISTA_WITH_WAYLAND=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" -LE 'x11|package'

section "X11 backend on virtual displays"
ctest --test-dir build --output-on-failure -j "$jobs" -L x11

section "portable arithmetic"
cmake -S . -B build-portable -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHUEVISTA_WERROR=ON \
  -DHUEVISTA_PORTABLE_HSL=ON -DHUEVISTA_BUILD_BENCHMARKS=OFF
cmake --build build-portable -j "$jobs" --target readout_tests readout_exhaustive_tests
ctest --test-dir build-portable --output-on-failure -j "$jobs" -L readout

section "sanitizers"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHUEVISTA_WERROR=ON \
  -DHUEVISTA_SANITIZE=address,undefined -DHUEVISTA_BUILD_BENCHMARKS=OFF -DHUEVISTA_WITH_WAYLAND=ON
cmake --build build-sanitize -j "$jobs"
LSAN_OPTIONS=suppressions=$PWD/tests/lsan_suppressions.txt \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE slow

section "Clang"
# A second compiler's warnings and code generation; the end-to-end cases stay with GCC.
CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DHUEVISTA_WERROR=ON \
  -DHUEVISTA_BUILD_BENCHMARKS=OFF -DHUEVISTA_WITH_WAYLAND=ON
cmake --build build-clang -j "$jobs"
ctest --test-dir build-clang --output-on-failure -j "$jobs" -LE slow

section "release build and the Debian package"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHUEVISTA_WERROR=ON \
  -DHUEVISTA_BUILD_BENCHMARKS=OFF
cmake --build build-release -j "$jobs"
ctest --test-dir build-release --output-on-failure -j "$jobs" -LE 'slow|x11'
ctest --test-dir build-release --output-on-failure -L package

section "Debian 13: the build, its suites and the desktops"
# The same sources built on Debian 13 ("trixie") in a root of ours (scripts/debian-root.sh,
# build-roots/trixie, reused when complete), every suite of the main build but the
# package's run there, then the program on the desktops users run there, each started for
# real, headless: GNOME 48, KDE Plasma 6, sway and labwc (label desktop; -L gnome, kde or
# wlroots runs one).
if grep -qs '^VERSION_CODENAME=trixie' /etc/os-release; then
  echo "this machine runs Debian 13: its suites ran above; no root of it is made"
else
  scripts/debian-root.sh ensure
  # In a network namespace of its own: X servers listen on abstract sockets, which a chroot
  # does not keep apart from the host's. The desktops' sessions run one at a time.
  scripts/debian-root.sh run unshare --net sh -c "
    cmake -S . -B build-trixie -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHUEVISTA_WERROR=ON \
      -DHUEVISTA_BUILD_TESTS=ON -DHUEVISTA_BUILD_BENCHMARKS=OFF -DHUEVISTA_WITH_WAYLAND=ON \
      -DHUEVISTA_DESKTOP_CASES=ON &&
    cmake --build build-trixie -j $jobs &&
    ctest --test-dir build-trixie --output-on-failure -j $jobs -LE 'package|desktop' &&
    ctest --test-dir build-trixie --output-on-failure -L desktop"
fi

section "Windows builds, tests under Wine"
# Both .exe files with their tests (the i686 release and its ZIP too), then each build's
# suites: the headless suites, the exhaustive colour test, the GDI text engine, the Win32
# backend and the program end to end on private displays. The x86_64 ones run under
# wine64; the i686 ones, those of the release itself, under the 32-bit loader in a
# 32-bit prefix, where this machine runs 32-bit code at all.
scripts/build-windows.sh --tests
ctest --test-dir build-x86_64 --output-on-failure -j "$jobs"
if reason=$(scripts/runs-32-bit.sh --why); then
  ctest --test-dir build-i686 --output-on-failure -j "$jobs"
else
  echo "build-i686's suites skipped: $reason"
fi

section "all suites passed"
