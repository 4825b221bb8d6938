# Sourced by the other scripts: installs the Debian 12 packages the project needs, when missing.
# Packages are installed without their Recommends, as on a fresh machine that has only what is asked
# for: a package the project uses only through another package's Recommends belongs in a list here.
# Each list is one purpose; a package goes into the list of what needs it, with a comment when its
# name does not tell why. scripts/fresh-check proves on a fresh Debian 12 root that nothing is missing.

# Compilers and build tools.
ORSA_BUILD_TOOLS=(g++ cmake ninja-build pkg-config ccache)

# Libraries the programs are built against (their run-time parts come as dependencies).
ORSA_LIBRARIES=(
  qt6-base-dev qt6-serialport-dev qt6-charts-dev
  libqt6opengl6-dev # Qt6Charts' CMake package needs Qt6OpenGL, only a Recommends of qt6-base-dev
  libgsf-1-dev libfreexl-dev liborcus-dev libboost-dev
  libixion-dev # liborcus' pkg-config file requires libixion-0.17
  libgettextpo-dev
  zlib1g-dev # unpacks .xlsx and .ods packages in the program's own reader (tare/ZipPackage.h)
  libgensio-dev # the network ports (tcp://, rfc2217://): the client library of ser2net
)

# What the programs need at run time besides the libraries.
ORSA_RUNTIME=(
  fonts-dejavu-core # the font the windows are drawn and the screenshots made with; named, because
                    # fontconfig's dependency is met by any one of several fonts
  qt6-translations-l10n # Qt's own dialogs (file, print preview, page set-up) in Russian: qtbase_ru.qm
  libqt6sql6-sqlite libqt6sql6-psql # the service history's Qt SQL drivers: plugins, which no linked
                                    # library brings (SQLite file, shared PostgreSQL server)
)

# Programs the tests run: msgfmt checks the catalogues, ssconvert reads the exported spreadsheets
# back, pdftotext the printed tare report, python3 the checks of the catalogues (scripts/po-sync) and
# of the layering (scripts/layering-check).
ORSA_TEST_TOOLS=(gettext gnumeric poppler-utils python3)
# The accessibility test (tests/a11y): a virtual X server, a D-Bus session that starts the AT-SPI
# buses, and the Python bindings it drives the program with.
ORSA_TEST_TOOLS+=(xvfb xauth dbus-daemon at-spi2-core python3-pyatspi)
# The shared service history's test starts a PostgreSQL server of its own (initdb, pg_ctl).
ORSA_TEST_TOOLS+=(postgresql)
# The network ports' test (tests/cli/tst_netport): a real serial device server on loopback.
ORSA_TEST_TOOLS+=(ser2net)

ORSA_PACKAGES=("${ORSA_BUILD_TOOLS[@]}" "${ORSA_LIBRARIES[@]}" "${ORSA_RUNTIME[@]}" "${ORSA_TEST_TOOLS[@]}")

# The Windows build (scripts/windows-toolchain, scripts/windows-package) only, so not part of
# ORSA_PACKAGES: the MinGW-w64 cross compilers (the -posix ones: std::thread and std::mutex), the
# Windows zlib that the cross-built Qt links, dpkg-source, which unpacks Debian's sources with their
# patches, tclsh, with which SQLite's source tree makes its one-file amalgamation, Qt's
# translations (the Russian one goes into the Windows toolchain) and the autotools, which make
# libgensio's configure script (its source package has none).
ORSA_WINDOWS_BUILD_TOOLS=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libz-mingw-w64-dev dpkg-dev xz-utils tcl make qt6-translations-l10n autoconf automake libtool
)
# Running the Windows test targets (scripts/windows-test): Debian's wine runs 64-bit programs;
# the offscreen windows draw their text with DejaVu, as on Linux.
ORSA_WINDOWS_TEST_TOOLS=(wine wine64 fonts-dejavu-core)
# Packing the Windows programs (scripts/windows-package): the installer's compiler.
ORSA_WINDOWS_PACKAGE_TOOLS=(nsis)
# Proving the Windows programs under Wine (scripts/windows-check): a virtual display, keys typed
# into it and a picture taken of it; a serial device server in front of the simulator for the
# network ports.
ORSA_WINDOWS_CHECK_TOOLS=(xvfb xauth xdotool x11-apps imagemagick python3 ser2net)

# Needed only by scripts/fresh-check, on the machine that runs it: a user's scripts/test does not
# install it.
ORSA_FRESH_CHECK_PACKAGES=(mmdebstrap)

# Installs the given packages that are not installed yet.
orsa_install_packages() {
  local missing=()
  local package
  for package in "$@"; do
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

# Installs what the project needs and the packages given as arguments, when missing.
orsa_install_deps() {
  orsa_install_packages "${ORSA_PACKAGES[@]}" "$@"
}

# Configures and builds the project into $ORSA_BUILD (default: build/ in the checkout).
orsa_build() {
  local top
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  ORSA_BUILD=${ORSA_BUILD:-$top/build}
  cmake -S "$top" -B "$ORSA_BUILD" -G Ninja "$@" >/dev/null
  cmake --build "$ORSA_BUILD" -j "$(nproc)"
}
