# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers. The -posix variants are the
# ones with std::thread and std::mutex, which Qt and the project use.
# scripts/windows-toolchain copies this file beside the Qt it builds: that Qt's CMake packages load
# the copy, so the cached Qt stays usable wherever the checkout lives.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORSA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORSA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORSA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORSA_MINGW_TRIPLET}-windres)

# Libraries, headers and CMake packages come from the MinGW tree and the prefixes given in
# CMAKE_PREFIX_PATH (the cross-built Qt), never from the Linux system; programs run during the build
# (moc, uic, rcc come from the Linux Qt) are the host's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${ORSA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees the MinGW tree's packages only: without this it would offer the Linux libraries'
# .pc files (libgsf, FreeXL, liborcus are installed for the Linux build) to a Windows link.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/${ORSA_MINGW_TRIPLET}/lib/pkgconfig:/usr/${ORSA_MINGW_TRIPLET}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
