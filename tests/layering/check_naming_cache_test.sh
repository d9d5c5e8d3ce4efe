#!/usr/bin/env bash
# Runs scripts/check-naming on a small tree of its own, twice over, with a cache folder of its
# own: an unchanged file that passed is not analysed again; a naming fault added to a header
# fails the check through the file that includes it, on every run until it is mended.
set -euo pipefail
source_root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"
tree="$work/tree"

mkdir -p "$tree"/{scripts,platform/win,platform/text}
cp "$source_root/scripts/check-naming" "$tree/scripts/"
cp "$source_root/.clang-tidy" "$tree/"
cat > "$tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(naming_case LANGUAGES CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
add_library(cases STATIC platform/win/clock.cpp platform/text/cursor.cpp)
target_include_directories(cases PRIVATE ${PROJECT_SOURCE_DIR})
CMAKE
cat > "$tree/platform/win/clock.h" <<'CPP'
#pragma once
namespace nx {
class Clock {
 public:
  int Now() const { return m_now; }

 private:
  int m_now = 0;
};
}  // namespace nx
CPP
printf '#include "platform/win/clock.h"\nint ReadClock() { return nx::Clock().Now(); }\n' \
  > "$tree/platform/win/clock.cpp"
printf 'namespace nx {\nint Cursor() { return 1; }\n}  // namespace nx\n' > "$tree/platform/text/cursor.cpp"
git -C "$tree" init -q
git -C "$tree" add .

build() { cmake -S "$tree" -B "$tree/build/debug" -G Ninja >/dev/null && ninja -C "$tree/build/debug" >/dev/null; }
check() { "$tree/scripts/check-naming" > "$work/out" 2>&1; }
failures=0
expect() {  # what the check must say, then its exit status
  if ! grep -q "$1" "$work/out" || [ "$2" != "$3" ]; then
    echo "FAIL: expected '$1' (exit $2, got $3):"; cat "$work/out"; failures=$((failures + 1))
  fi
}

build
status=0; check || status=$?
expect "2 files analysed, 0 unchanged" 0 $status
status=0; check || status=$?
expect "0 files analysed, 2 unchanged" 0 $status

# A private member without the m_ prefix in the header: the including file is analysed again.
sed -i 's/m_now/now_/g' "$tree/platform/win/clock.h"
build
for run in first second; do
  status=0; check || status=$?
  expect "1 files analysed, 1 unchanged" 1 $status
  expect "readability-identifier-naming" 1 $status
done

sed -i 's/now_/m_ticks/g' "$tree/platform/win/clock.h"
build
status=0; check || status=$?
expect "1 files analysed, 1 unchanged" 0 $status

# A clone in another folder, configured but not built: its files' includes come from the
# preprocessor, so what passed in the first tree is not analysed again.
git -C "$tree" add -u && git -C "$tree" -c user.name=t -c user.email=t commit -qm tree
git clone -q "$tree" "$work/clone"
cmake -S "$work/clone" -B "$work/clone/build/debug" -G Ninja >/dev/null
status=0; "$work/clone/scripts/check-naming" > "$work/out" 2>&1 || status=$?
expect "0 files analysed, 2 unchanged" 0 $status

# A driver's namespace outside nx:: fails the check (a test's namespace does not).
mkdir -p "$tree/drivers/fam/drv/tests"
printf 'namespace nx::fam {\nnamespace pages {\n}  // namespace pages\n}  // namespace nx::fam\n' > "$tree/drivers/fam/drv/good.h"
printf 'namespace fam_test {\n}  // namespace fam_test\n' > "$tree/drivers/fam/drv/tests/case.h"
git -C "$tree" add drivers
status=0; check || status=$?
expect "0 files analysed" 0 $status
printf 'namespace fam::pages {\n}  // namespace fam::pages\n' > "$tree/drivers/fam/drv/bad.h"
git -C "$tree" add drivers
status=0; check || status=$?
expect "drivers/fam/drv/bad.h:1: namespace fam::pages is outside nx::" 1 $status

[ "$failures" -eq 0 ] && echo "check-naming cache: all cases passed"
exit "$failures"
