# Sourced by the other scripts: installs the Debian 12 packages the project needs, when missing.

ORSA_PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-serialport-dev qt6-charts-dev
  libqt6opengl6-dev # Qt6Charts' CMake package needs Qt6OpenGL, only a Recommends of qt6-base-dev
  libgsf-1-dev libfreexl-dev liborcus-dev libboost-dev
  libixion-dev # liborcus' pkg-config file requires libixion-0.17
  libgettextpo-dev gettext
  fonts-dejavu-core
  gnumeric poppler-utils
  xvfb xauth dbus-daemon at-spi2-core python3-pyatspi # the accessibility test: X server, session and AT-SPI buses
)

orsa_install_deps() {
  local missing=()
  local package
  for package in "${ORSA_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds the project into $ORSA_BUILD (default: build/ in the checkout).
orsa_build() {
  local top
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  ORSA_BUILD=${ORSA_BUILD:-$top/build}
  cmake -S "$top" -B "$ORSA_BUILD" -G Ninja "$@" >/dev/null
  cmake --build "$ORSA_BUILD" -j "$(nproc)"
}
