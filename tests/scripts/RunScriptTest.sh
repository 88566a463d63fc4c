#!/usr/bin/env bash
# Runs scripts/run over a tiny planted tree (its own CMake project with the two
# targets the script builds, and a set-up that installs nothing): a sound tree
# builds and starts its program; a planted compile error ends the run with
# the compiler's message and the script's own line, and exits non-zero.
# Usage: RunScriptTest.sh <case>
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree/scripts"
cp "$here/scripts/run" "$tree/scripts/run"
printf '#!/usr/bin/env bash\nexit 0\n' >"$tree/scripts/setup"
cat >"$tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(planted LANGUAGES CXX)
add_executable(sabreli_pro app/main.cpp)
set_target_properties(sabreli_pro PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)
add_executable(sabreli_emulator tools/main.cpp)
set_target_properties(sabreli_emulator PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
CMAKE
mkdir -p "$tree/app" "$tree/tools"
printf '#include <cstdio>\nint main() { std::puts("planted program started"); return 0; }\n' >"$tree/app/main.cpp"
printf 'int main() { return 0; }\n' >"$tree/tools/main.cpp"

case "${1:?case}" in
  SoundTreeBuildsAndStarts)
    if ! out=$(bash "$tree/scripts/run" 2>&1); then
      echo "expected the run to succeed, got:"
      echo "$out"
      exit 1
    fi
    grep -q "planted program started" <<<"$out" || { echo "the program did not start:"; echo "$out"; exit 1; }
    grep -q '^\[[0-9]*/[0-9]*\] ' <<<"$out" || { echo "no build progress shown:"; echo "$out"; exit 1; }
    ;;
  PlantedCompileErrorFailsWithTheCompilersMessage)
    printf 'int main() { return planted_undeclared_name; }\n' >"$tree/app/main.cpp"
    if out=$(bash "$tree/scripts/run" 2>&1); then
      echo "expected the run to fail, got a pass:"
      echo "$out"
      exit 1
    fi
    grep -q "planted_undeclared_name" <<<"$out" || { echo "no compiler message:"; echo "$out"; exit 1; }
    grep -q "^run: the build failed" <<<"$out" || { echo "no line saying the build failed:"; echo "$out"; exit 1; }
    ! grep -q "planted program started" <<<"$out" || { echo "the program started after a failed build"; exit 1; }
    ;;
  *)
    echo "unknown case $1"
    exit 2
    ;;
esac
