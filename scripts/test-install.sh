#!/usr/bin/env bash
# Installation and packaging as a user and a C programmer meet them:
#  1. `cmake --install` of the normal build into a temporary prefix puts exactly the intended
#     files there;
#  2. the example C program in examples/ builds against that tree with pkg-config and with
#     find_package(vessilo), and decodes the demo history file;
#  3. the installed programs run from the tree without the development link libvessilo.so,
#     and keep their settings in the user's configuration folder;
#  4. the library alone builds and installs without GoogleTest and Google Benchmark;
#  5. the programs build without the test frameworks, CPack makes the Debian package, lintian
#     finds no error in it, it installs with apt-get, its programs run from PATH and the
#     example builds against it; the package is removed again at the end;
#  6. with WINDOWS_BUILD_DIR set (a built scripts/build-windows.sh folder): its zip holds
#     vessilo.dll and bg_vessilo.exe.
# Usage: scripts/test-install.sh [BUILD_DIR]   (a built normal build; default build/)
# Steps 5 installs a package: run as root, as CI does.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$top/build}" && pwd)"
jobs="${JOBS:-2}"
work=$(mktemp -d)
installed_package=""
cleanup() {
  if [[ -n "$installed_package" ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y "$installed_package" >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
step() { echo "== $*"; }
die() { echo "FAIL: $*" >&2; exit 1; }
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Building without them proves they are not needed.
no_frameworks=(--no-warn-unused-cli -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)

# Every file and link below a folder, one relative path a line.
listing() { (cd "$1" && find . -mindepth 1 ! -type d | sed 's|^\./||' | LC_ALL=C sort); }
expect_listing() {  # folder, then the expected paths
  local folder=$1
  shift
  diff -u <(printf '%s\n' "$@" | LC_ALL=C sort) <(listing "$folder") ||
    die "$folder does not hold exactly the intended files (- expected, + found)"
}
# The build type's file of the CMake package, as install(EXPORT) names it.
config=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" | tr 'A-Z' 'a-z')
[[ -n "$config" ]] || config=noconfig

demo="$work/week.hxf"
"$build/bin/hxf-build-demo" "$demo"
"$build/bin/hxfdump" "$demo" >"$work/dump.txt"

# The example's lines must be the library's lines, as hxfdump prints them after the header.
check_example() {  # program, label
  "$1" "$demo" >"$work/example.txt" 2>"$work/example.err" || die "$2: the example failed: $(cat "$work/example.err")"
  grep -q '^serial number ' "$work/example.txt" || die "$2: no serial number line"
  local lines
  lines=$(tail -n +2 "$work/example.txt")
  [[ -n "$lines" && "$(cat "$work/dump.txt")" == *"$lines" ]] || die "$2: the example's lines differ from hxfdump's"
  echo "   $2: $(wc -l <"$work/example.txt") lines"
}
build_examples() {  # label, then extra arguments for cmake's configure
  local label=$1
  shift
  cc -std=c99 -Wall -Wextra -Werror -o "$work/example_pc" "$top/examples/history_lines.c" \
    $(pkg-config --cflags --libs vessilo)
  check_example "$work/example_pc" "$label, pkg-config"
  rm -rf "$work/example_cmake"
  cmake -S "$top/examples" -B "$work/example_cmake" "$@" >/dev/null
  cmake --build "$work/example_cmake" >/dev/null
  check_example "$work/example_cmake/history_lines" "$label, find_package"
}

man_pages=(share/man/man1/hxfdump.1.gz)
[[ -f "$top/man/vessilo-import.1" ]] && man_pages+=(share/man/man1/vessilo-import.1.gz)
programs=(bin/hxfdump bin/vessilo-import bin/vessilo)
man_pages+=(share/man/man1/vessilo.1.gz share/bash-completion/completions/vessilo)
if [[ -x "$build/bin/bg_vessilo" ]]; then
  programs+=(bin/bg_vessilo)
  man_pages+=(share/man/man1/bg_vessilo.1.gz)
fi
library_files() {  # libdir, build type in lower case
  echo "include/vessilo.h"
  for f in libvessilo.so libvessilo.so.1 libvessilo.so.1.0.0 pkgconfig/vessilo.pc \
           cmake/vessilo/vessiloConfig.cmake cmake/vessilo/vessiloConfigVersion.cmake \
           cmake/vessilo/vessiloTargets.cmake "cmake/vessilo/vessiloTargets-$2.cmake"; do
    echo "$1/$f"
  done
  echo share/doc/vessilo/copyright
  echo share/doc/vessilo/changelog.gz
  for f in library-lines.md open-data.md open-data.schema.json report.md store.md \
           examples/README.md examples/CMakeLists.txt examples/history_lines.c; do
    echo "share/doc/vessilo/$f"
  done
}

step "1. cmake --install into a temporary prefix"
tree="$work/tree"
cmake --install "$build" --prefix "$tree" >/dev/null
mapfile -t expected < <(library_files lib "$config"; printf '%s\n' "${programs[@]}" "${man_pages[@]}")
expect_listing "$tree" "${expected[@]}"
[[ "$(readlink "$tree/lib/libvessilo.so")" == libvessilo.so.1 &&
   "$(readlink "$tree/lib/libvessilo.so.1")" == libvessilo.so.1.0.0 ]] || die "library links"
[[ "$(objdump -p "$tree/lib/libvessilo.so.1.0.0" | awk '/SONAME/ {print $2}')" == libvessilo.so.1 ]] ||
  die "the library's SONAME is not libvessilo.so.1"
echo "   ${#expected[@]} files"

step "2. the example against the tree"
PKG_CONFIG_PATH="$tree/lib/pkgconfig" LD_LIBRARY_PATH="$tree/lib" \
  build_examples "tree" -DCMAKE_PREFIX_PATH="$tree"

step "3. installed programs without the development link"
rm "$tree/lib/libvessilo.so"
env -u LD_LIBRARY_PATH "$tree/bin/hxfdump" "$demo" | cmp -s - "$work/dump.txt" ||
  die "the installed hxfdump does not find libvessilo.so.1"
"$tree/bin/hxfdump" --version | grep -q '^hxfdump (vessilo) 1\.0\.0$' || die "hxfdump --version"
prefix="$work/prefix"
mkdir -p "$prefix/host" "$prefix/import"
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\software\\norvantis\\helvor5]\n"path"="%s"\n"importdir"="%s"\n' \
  "$prefix/host" "$prefix/import" >"$prefix/registry.reg"
VESSILO_PREFIX="$prefix" XDG_CONFIG_HOME="$work/config" env -u LD_LIBRARY_PATH \
  "$tree/bin/vessilo-import" HELVOR5 7 "$demo" >/dev/null 2>"$work/import.err" ||
  die "the installed vessilo-import failed: $(cat "$work/import.err")"
ls "$prefix/import"/*.00007 >/dev/null || die "no host import file"
[[ -d "$work/config/vessilo" ]] || die "no settings folder in XDG_CONFIG_HOME"
! ls "$tree/bin"/*.ini >/dev/null 2>&1 || die "a settings file beside an installed program"

step "4. the library alone, without GoogleTest and Google Benchmark"
libonly="$top/build-library-only"
cmake -S "$top" -B "$libonly" -DVESSILO_LIBRARY_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${no_frameworks[@]}" -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON "${launcher[@]}" >/dev/null
cmake --build "$libonly" -j"$jobs" >/dev/null
cmake --install "$libonly" --prefix "$work/libonly" >/dev/null
mapfile -t expected < <(library_files lib relwithdebinfo)
expect_listing "$work/libonly" "${expected[@]}"

step "5. the Debian package"
debbuild="$top/build-deb"
cmake -S "$top" -B "$debbuild" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF -DVESSILO_BENCH=OFF "${no_frameworks[@]}" "${launcher[@]}" >/dev/null
cmake --build "$debbuild" -j"$jobs" >/dev/null
rm -f "$debbuild"/vessilo_*.deb
(cd "$debbuild" && cpack -G DEB >/dev/null)
deb=$(ls "$debbuild"/vessilo_*.deb)
echo "   $(basename "$deb")"
dpkg-deb -x "$deb" "$work/deb"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
mapfile -t expected < <(library_files "lib/$multiarch" relwithdebinfo; printf '%s\n' "${programs[@]}" "${man_pages[@]}")
expected=("${expected[@]/#/usr/}")
expect_listing "$work/deb" "${expected[@]}"
if ! lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1; then
  cat "$work/lintian.txt"
  die "lintian reports errors"
fi
sed 's/^/   lintian: /' "$work/lintian.txt"
[[ $(id -u) -eq 0 ]] || die "installing the package needs root"
DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; die "apt-get install $deb"; }
installed_package=vessilo
for program in "${programs[@]}"; do
  [[ "$(command -v "${program#bin/}")" == "/usr/bin/${program#bin/}" ]] || die "${program#bin/} is not on PATH"
done
hash -r
hxfdump --version | grep -q '^hxfdump (vessilo) 1\.0\.0$' || die "hxfdump --version from PATH"
hxfdump "$demo" | cmp -s - "$work/dump.txt" || die "hxfdump from PATH"
if [[ -x "$build/bin/bg_vessilo" ]]; then
  env -u DISPLAY bg_vessilo --version | grep -q '^bg_vessilo (vessilo) 1\.0\.0$' || die "bg_vessilo --version"
fi
vessilo-import --version | grep -q '^vessilo-import (vessilo) 1\.0\.0$' || die "vessilo-import --version from PATH"
(unset PKG_CONFIG_PATH LD_LIBRARY_PATH; build_examples "package")
DEBIAN_FRONTEND=noninteractive apt-get purge -y vessilo >/dev/null 2>&1
installed_package=""

if [[ -n "${WINDOWS_BUILD_DIR:-}" ]]; then
  step "6. the Windows zip"
  (cd "$WINDOWS_BUILD_DIR" && rm -f vessilo-*-win64.zip && cpack -G ZIP >/dev/null)
  zip=$(ls "$WINDOWS_BUILD_DIR"/vessilo-*-win64.zip)
  mkdir "$work/zip" && (cd "$work/zip" && unzip -q "$zip")
  expect_listing "$work/zip" vessilo-1.0.0-win64/bin/vessilo.dll vessilo-1.0.0-win64/bin/bg_vessilo.exe
  echo "   $(basename "$zip")"
fi
echo "install tests passed"
