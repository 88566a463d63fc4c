#!/usr/bin/env bash
# Runs scripts/check-layers on small planted trees: a sound tree passes, and
# each planted fault fails with its file (and line) named.
# Usage: CheckLayersTest.sh <case>
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
check=$here/scripts/check-layers
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

put() { # put <file> <line>...
  mkdir -p "$(dirname "$tree/$1")"
  local file=$1
  shift
  printf '%s\n' "$@" >"$tree/$file"
}

# A sound tree: every layer includes only what it stands on.
put platform/core/Types.h '#pragma once'
put platform/gdi/Dc.h '#pragma once' '#include "platform/core/Types.h"'
put platform/ui/Wnd.h '#pragma once' '#include "platform/gdi/Dc.h"'
put platform/xls/Book.h '#pragma once' '#include "platform/core/Types.h"'
put platform/CMakeLists.txt 'sabreli_add_layer(platform_core DIRS core DEPS Qt6::Core)' \
  'sabreli_add_layer(platform_gdi DIRS gdi' '  DEPS platform_core Qt6::Gui) # a call over two lines' \
  'sabreli_add_layer(platform_ui DIRS ui DEPS platform_gdi)' 'sabreli_add_layer(platform_xls DIRS xls DEPS platform_core)'
put image/DeviceImage.h '#pragma once' '#include "platform/core/Types.h"'
put image/CMakeLists.txt 'sabreli_add_layer(image DEPS platform_core)'
put protocol/Frame.h '#pragma once' '#include "image/DeviceImage.h"'
put model/Doc.cpp '#include "model/Doc.h"' '#include "platform/core/Types.h"' '#include "protocol/Frame.h"'
put model/Doc.h '#pragma once' '#include "Local.h"'
put model/CMakeLists.txt 'sabreli_add_layer(model DEPS protocol)'
put dialogs/Export.cpp '#include "platform/xls/Book.h"' '#include "model/Doc.h"' '#include "platform/ui/Wnd.h"'
put app/Main.cpp '#include "dialogs/Export.h"' '#include "platform/xls/Book.h"'
put tests/model/DocTest.cpp '#include "app/Main.h"'
put tools/gen/main.cpp '#include "dialogs/Export.h"'

expect_pass() {
  if ! out=$(bash "$check" "$tree" 2>&1); then
    echo "expected a pass, got:"
    echo "$out"
    exit 1
  fi
}

expect_fail() { # expect_fail <text the report must hold>
  if out=$(bash "$check" "$tree" 2>&1); then
    echo "expected a failure naming '$1', got a pass:"
    echo "$out"
    exit 1
  fi
  if [[ $out != *"$1"* ]]; then
    echo "expected a failure naming '$1', got:"
    echo "$out"
    exit 1
  fi
}

case ${1:?case} in
  SoundTreePasses)
    expect_pass
    ;;
  RealTreePasses)
    tree=$here
    trap - EXIT
    expect_pass
    ;;
  IncludeUpwardsFails)
    put image/Tables.cpp '#include "image/DeviceImage.h"' '' '#include "model/Doc.h"'
    expect_fail 'image/Tables.cpp:3: image may not include model/Doc.h'
    ;;
  ProductFreePlatformFails)
    put platform/xls/Sheet.cpp '#include "platform/xls/Book.h"' '#include "image/DeviceImage.h"'
    expect_fail 'platform/xls/Sheet.cpp:2: platform/xls may not include image/DeviceImage.h'
    ;;
  SideLayerFails)
    put platform/xls/Sheet.cpp '#include "platform/gdi/Dc.h"'
    expect_fail 'platform/xls/Sheet.cpp:1: platform/xls may not include platform/gdi/Dc.h'
    ;;
  IncludeOfNoLayerFails)
    put model/Fixture.h '#pragma once' '#include "tests/model/Fixture.h"'
    expect_fail 'model/Fixture.h:2: model may not include tests/model/Fixture.h: it is in no layer'
    ;;
  FolderMissingFromTheTableFails)
    put widgets/Knob.cpp '#include "platform/ui/Wnd.h"'
    expect_fail 'widgets: a product folder'
    ;;
  PlatformFolderMissingFromTheTableFails)
    put platform/serial/Port.h '#pragma once'
    expect_fail 'platform/serial: a product folder'
    ;;
  LibraryMissingFromTheTableFails)
    put model/CMakeLists.txt 'sabreli_add_layer(model DEPS protocol)' 'add_library(model_extra STATIC Extra.cpp)'
    expect_fail 'model/CMakeLists.txt: library model_extra is missing from the layer table'
    ;;
  DependencyUpwardsFails)
    put image/CMakeLists.txt 'sabreli_add_layer(image DEPS platform_core model)'
    expect_fail 'image/CMakeLists.txt: image links model (model)'
    ;;
  DependencyOnNoLibraryFails)
    put protocol/CMakeLists.txt 'sabreli_add_layer(protocol DEPS image)' 'target_link_libraries(protocol PRIVATE emulator)'
    expect_fail 'protocol/CMakeLists.txt: protocol links emulator, which is no library of the layer table'
    ;;
  *)
    echo "unknown case $1"
    exit 2
    ;;
esac
