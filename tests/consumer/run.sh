#!/usr/bin/env bash
# Installs the build into a fresh prefix, then builds and runs the consumer program
# against it twice: through find_package(koltra) and through pkg-config.
set -euo pipefail
build=$1 source=$2 work=$3
rm -rf "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$source" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
"$work/cmake/consumer"
cc -o "$work/pkgconfig-consumer" "$source/main.c" \
   $(PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" pkg-config --cflags --libs koltra)
"$work/pkgconfig-consumer"
