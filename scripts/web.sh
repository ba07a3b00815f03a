#!/usr/bin/env bash
# The web build: the game compiled to WebAssembly with Emscripten, played in a browser.
#
#   scripts/web.sh [build]        builds build/web/ (stackserve.js, .wasm, .data and index.html)
#   scripts/web.sh serve [--port N]   serves build/web/ on http://127.0.0.1:N/ (default 8080)
#   scripts/web.sh test           builds, then runs the browser tests (tests/web/) in headless Chromium
#   scripts/web.sh bench          builds, then measures download sizes, start-up against a bare
#                                 SDL2 + WebGL page, and a level's frame times
#
# Everything comes from Debian: the `emscripten` and `chromium` packages, and the libraries the
# game links (SDL2, FreeType, SDL2_ttf, libpng, zlib) built once from their Debian source
# packages into ~/.cache/stackserve-web/<versions>/, which later builds and CI runs reuse.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/web"
JOBS="${STACKSERVE_JOBS:-6}"
SOURCES_FILE=/etc/apt/sources.list.d/stackserve-deb-src.sources
# Debian's emcc loads Debian's acorn through node.
export NODE_PATH=/usr/share/nodejs

# The Debian source packages the web build links, by name.
SOURCE_PACKAGES=(libsdl2 freetype libsdl2-ttf libpng1.6 zlib)

say() { echo "web.sh: $*" >&2; }
die() { say "$*"; exit 1; }

ensure_packages() {
  local missing=()
  for p in emscripten chromium cmake ninja-build python3 nodejs dpkg-dev fonttools libstb-dev optipng; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  command -v npm >/dev/null || missing+=(npm)
  [ ${#missing[@]} -eq 0 ] && return 0
  [ "$(id -u)" -eq 0 ] || die "missing packages; install them with: sudo apt-get install ${missing[*]}"
  say "installing: ${missing[*]}"
  apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}"
}

# A deb-src entry of our own for the Debian archive and suites the system's deb entries use
# (not the security archive: its mirrors need not carry sources, and a version from there that
# cannot be fetched would stop the build).
ensure_deb_src() {
  [ -f "$SOURCES_FILE" ] && return 0
  [ "$(id -u)" -eq 0 ] || die "no source packages; as root, add $SOURCES_FILE with Types: deb-src for your Debian archive"
  local tmp
  tmp="$(mktemp)"
  python3 - "$tmp" <<'EOF'
import glob, sys
entries = []
for path in ["/etc/apt/sources.list.d/debian.sources"] + sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    try:
        text = open(path).read()
    except OSError:
        continue
    for block in text.split("\n\n"):
        fields = {}
        for line in block.splitlines():
            if ":" in line and not line.startswith("#") and not line.startswith(" "):
                k, v = line.split(":", 1)
                fields[k.strip()] = v.strip()
        uris = fields.get("URIs", "")
        if fields.get("Types", "").split() == ["deb"] and "debian" in uris and "security" not in uris:
            entry = "Types: deb-src\n" + "".join(f"{k}: {fields[k]}\n" for k in ("URIs", "Suites", "Components", "Signed-By") if k in fields)
            if entry not in entries:
                entries.append(entry)
for line in open("/etc/apt/sources.list").read().splitlines() if __import__("os").path.exists("/etc/apt/sources.list") else []:
    parts = line.split()
    if parts[:1] == ["deb"] and len(parts) >= 4 and "debian" in parts[1] and "security" not in parts[1]:
        entries.append(f"Types: deb-src\nURIs: {parts[1]}\nSuites: {parts[2]}\nComponents: {' '.join(parts[3:])}\n")
if not entries:
    sys.exit("no Debian archive found in /etc/apt/sources.list*")
open(sys.argv[1], "w").write("\n".join(entries))
EOF
  install -m 644 "$tmp" "$SOURCES_FILE"
  rm -f "$tmp"
  apt-get -o DPkg::Lock::Timeout=900 update -qq
}

source_version() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1
}

# The versions of the compiler and of every library source package, and the recipe that builds
# them (these functions' text and FreeType's module list), one line.
versions_key() {
  local key="emscripten=$(dpkg-query -W -f='${Version}' emscripten)"
  key="$key recipe=$(declare -f fetch cmake_lib build_zlib build_libraries | cat - "$ROOT/web/freetype_modules.h" | sha256sum | cut -c1-12)"
  for p in "${SOURCE_PACKAGES[@]}"; do key="$key $p=$(source_version "$p")"; done
  echo "$key"
}

# The cache folder of one set of library versions (and of the compiler that built them); its
# VERSIONS file names them.
prefix_dir() {
  local key
  key="$(versions_key)"
  echo "${XDG_CACHE_HOME:-$HOME/.cache}/stackserve-web/libs-$(echo "$key" | sha256sum | cut -c1-12)"
}

# fetch NAME WORKDIR: unpacks Debian's source package NAME; prints its source folder.
fetch() {
  local name="$1" work="$2"
  mkdir -p "$work/$name"
  (cd "$work/$name" && { ls ./*.dsc >/dev/null 2>&1 || apt-get source --download-only -qq "$name" >&2; }) \
    || die "cannot download the Debian source package $name"
  local dsc
  dsc="$(ls "$work/$name"/*.dsc 2>/dev/null | head -1)"
  [ -n "$dsc" ] || die "the Debian source package $name has no .dsc file"
  (cd "$work/$name" && rm -rf src && dpkg-source --no-check -x "$(basename "$dsc")" src >/dev/null)
  echo "$work/$name/src"
}

# cmake_lib SOURCE PREFIX [options...]: configures, builds and installs one library.
cmake_lib() {
  local src="$1" prefix="$2"
  shift 2
  emcmake cmake -S "$src" -B "$src/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_C_FLAGS="-O2" "$@" >"$src/configure.log" 2>&1 || { tail -30 "$src/configure.log"; die "configuring $src failed"; }
  cmake --build "$src/build-web" -j "$JOBS" >"$src/build.log" 2>&1 || { tail -30 "$src/build.log"; die "building $src failed"; }
  cmake --install "$src/build-web" >/dev/null
}

# zlib's own CMake file wants Windows resources that Debian's source leaves out; it is a dozen
# C files, compiled directly.
build_zlib() {
  local src="$1" prefix="$2" files=(adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil)
  mkdir -p "$src/build-web" "$prefix/lib" "$prefix/include"
  for f in "${files[@]}"; do emcc -O2 -DHAVE_UNISTD_H -c "$src/$f.c" -o "$src/build-web/$f.o" || die "building zlib failed"; done
  emar rcs "$prefix/lib/libz.a" "$src"/build-web/*.o
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}

build_libraries() {
  local prefix="$1"
  [ -f "$prefix/.complete" ] && return 0
  local work="$prefix.work"
  rm -rf "$prefix"
  mkdir -p "$work"
  local t0=$SECONDS src
  say "building the libraries from Debian's sources into $prefix (once)"
  # SDL2's configure step is the slow one (minutes under emcc): it runs while the others build.
  src="$(fetch libsdl2 "$work")"
  cmake_lib "$src" "$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF &
  local sdl_job=$!
  src="$(fetch zlib "$work")"
  build_zlib "$src" "$prefix"
  src="$(fetch libpng1.6 "$work")"
  cmake_lib "$src" "$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  src="$(fetch freetype "$work")"
  # Only the modules the game's fonts need (web/freetype_modules.h says which and why).
  cp "$ROOT/web/freetype_modules.h" "$src/include/freetype/config/ftmodule.h"
  # FreeType's gzip module takes the zlib above (left to itself it compiles a copy of its own,
  # whose symbols clash with zlib's at link time).
  cmake_lib "$src" "$prefix" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  wait "$sdl_job" || die "SDL2 did not build"
  src="$(fetch libsdl2-ttf "$work")"
  cmake_lib "$src" "$prefix" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  rm -rf "$work"
  echo "$2" >"$prefix/VERSIONS"
  touch "$prefix/.complete"
  say "libraries built in $((SECONDS - t0)) s"
}

build_game() {
  local prefix="$1" t0=$SECONDS
  # CMake keeps the paths of the libraries it found: a build configured on another set of them
  # (another cache folder) starts afresh.
  if [ -f "$BUILD/CMakeCache.txt" ] && [ "$(cat "$BUILD/libraries" 2>/dev/null)" != "$prefix" ]; then
    say "the libraries changed ($prefix): configuring $BUILD afresh"
    rm -f "$BUILD/CMakeCache.txt"
  fi
  echo "$prefix" >"$BUILD/libraries"
  emcmake cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTACKSERVE_WEB=ON \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >"$BUILD.configure.log" 2>&1 \
    || { tail -40 "$BUILD.configure.log"; die "configuring the web build failed"; }
  cmake --build "$BUILD" -j "$JOBS" --target stackserve_web_page web_peer \
    || die "the web build failed"
  say "web build in $((SECONDS - t0)) s: $BUILD"
}

build() {
  ensure_packages
  ensure_deb_src
  local prefix
  prefix="$(prefix_dir)"
  build_libraries "$prefix" "$(versions_key)"
  mkdir -p "$BUILD"
  build_game "$prefix"
}

serve() {
  local port=8080
  while [ $# -gt 0 ]; do
    case "$1" in
      --port) [ $# -ge 2 ] || die "--port needs a number"; port="$2"; shift 2 ;;
      --port=*) port="${1#--port=}"; shift ;;
      *) die "serve: unknown option \"$1\" (expected --port N)" ;;
    esac
  done
  [[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] || die "--port: \"$port\" is not a port number (1-65535)"
  [ -f "$BUILD/index.html" ] || die "no web build in $BUILD: run scripts/web.sh first"
  exec node "$ROOT/tests/web/serve.js" "$BUILD" "$port"
}

npm_install() {
  (cd "$ROOT/tests/web" && { [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --loglevel=error; })
}

case "${1:-build}" in
  build) build ;;
  serve) shift; serve "$@" ;;
  test) build; npm_install; node "$ROOT/tests/web/run_tests.js" "$BUILD" "$ROOT" ;;
  bench) build; npm_install; node "$ROOT/tests/web/bench.js" "$BUILD" ;;
  libs) ensure_packages; ensure_deb_src; build_libraries "$(prefix_dir)" "$(versions_key)"; prefix_dir ;;
  *) die "unknown command \"$1\" (expected build, serve [--port N], test or bench)" ;;
esac
