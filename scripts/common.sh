# Shared by scripts/play.sh and scripts/test.sh: make sure the Debian packages the build needs
# are there, then configure and build.
set -euo pipefail

STACKSERVE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

STACKSERVE_PACKAGES=(
  build-essential cmake ninja-build pkg-config python3 fonttools libstb-dev
  nlohmann-json3-dev libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libgl-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libpng-dev
  default-jdk-headless clang xvfb xdotool openbox
)

ensure_packages() {
  local missing=()
  for p in "${STACKSERVE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    # One line per step on the console; apt's and dpkg's full output goes to the log.
    local log_dir="$STACKSERVE_ROOT/build/setup-logs"
    local log="$log_dir/apt.log"
    mkdir -p "$log_dir"
    echo "Installing missing packages: ${missing[*]} (log: $log)"
    echo "=== $(date -u '+%Y-%m-%d %H:%M:%S UTC') installing: ${missing[*]}" >>"$log"
    echo "  updating the package lists"
    if ! apt-get -o DPkg::Lock::Timeout=900 update >>"$log" 2>&1; then
      echo "Updating the package lists failed; see $log" >&2
      exit 1
    fi
    echo "  installing"
    if ! DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y "${missing[@]}" >>"$log" 2>&1; then
      echo "Installing the packages failed; see $log" >&2
      exit 1
    fi
    echo "  done"
  else
    echo "Some packages are missing. Install them with:"
    echo "  sudo apt-get install ${missing[*]}"
    exit 1
  fi
}

# configure_and_build BUILD_DIR [cmake options...]
configure_and_build() {
  local dir="$1"
  shift
  cmake -S "$STACKSERVE_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  # STACKSERVE_JOBS caps the compile jobs where several builds share one machine.
  cmake --build "$dir" --parallel "${STACKSERVE_JOBS:-$(nproc)}"
}
