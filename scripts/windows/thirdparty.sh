# Builds the libraries the Windows program needs from Debian's own sources, each
# into a prefix of the cache that later runs reuse. A prefix is named after the
# source version and a key over everything that shapes the build (its options,
# the toolchain file, the compiler), so a change of any of them builds it anew.
# Sourced by scripts/windows.sh, which sets root, cache and toolchain.

compiler_version() {
    x86_64-w64-mingw32-g++-posix --version | head -n1
}

# Sets prefix for the library, or, when it is missing, builds it with the given
# function: build_function SOURCE_DIR BUILD_DIR PREFIX OPTION... The source is
# the name of a Debian source package, or the full path of a folder that holds it.
# Usage: cached_library NAME VERSION SOURCE BUILD_FUNCTION OPTION...
cached_library() {
    local name=$1 version=$2 source=$3 build=$4
    shift 4
    local key
    key=$({ printf '%s\n' "$@"; cat "$toolchain"; compiler_version; } | sha256sum | cut -c1-12)
    # An epoch's colon has no place in a Windows path.
    prefix=$cache/$name-${version#*:}-$key
    if [ -e "$prefix/.complete" ]; then
        echo "== $name $version: cached in $prefix"
        return
    fi
    echo "== $name $version: building into $prefix"
    local work=$cache/work/$name
    rm -rf "$prefix" "$work"
    mkdir -p "$work/build"
    local started=$SECONDS
    if [[ $source != /* ]]; then
        source=$(debian_source "$source" "$work")
    fi
    "$build" "$source" "$work/build" "$prefix" "$@"
    touch "$prefix/.complete"
    rm -rf "$work"
    # Older builds of the same library are of no further use.
    find "$cache" -maxdepth 1 -name "$name-*" ! -path "$prefix" -exec rm -rf {} +
    echo "== $name $version: built in $((SECONDS - started)) s"
}

# Unpacks Debian's source package into the folder given and prints where.
debian_source() {
    local package=$1 work=$2
    (cd "$work" && apt-get source -q "$package" >source.log 2>&1) || {
        cat "$work/source.log" >&2
        return 1
    }
    find "$work" -mindepth 1 -maxdepth 1 -type d ! -name build
}

source_version() {
    apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -n1
}

# Usage: cmake_configure SOURCE_DIR BUILD_DIR PREFIX OPTION...
cmake_configure() {
    local source=$1 build=$2 prefix=$3
    shift 3
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$build/configure.log" 2>&1 ||
        { cat "$build/configure.log" >&2; return 1; }
}

# Usage: cmake_target BUILD_DIR [TARGET]
cmake_target() {
    cmake --build "$1" ${2:+--target "$2"} >"$1/build.log" || { tail -n 60 "$1/build.log" >&2; return 1; }
}

cmake_build() {
    cmake_configure "$@"
    cmake_target "$2"
    cmake --install "$2" >/dev/null
}

# Qt: Core, Gui, Widgets, Test, the Windows platform plugin and styles, and what
# the tests run on (offscreen). No network, SQL, D-Bus, printing, XML or
# concurrency; the bundled zlib, PCRE2, FreeType, HarfBuzz, libpng and libjpeg.
# Debian's source lacks wintab.h, so no tablet events; the Windows platform
# plugin needs OpenGL, so desktop OpenGL stays. Without the Direct2D plugin Qt
# does not build its DirectWrite 3 font database, which the Windows platform
# plugin would still ask for: fonts go through GDI, Windows' default.
qtbase_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DINPUT_opengl=desktop
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite3=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
)

build_qtbase() {
    local host
    host=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    if [ "$host" != "$qtbase_version" ]; then
        echo "The build machine's Qt ($host) must be the version built for Windows ($qtbase_version)." >&2
        return 1
    fi
    cmake_build "$@"
}

libjpeg_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DENABLE_SHARED=OFF
    -DENABLE_STATIC=ON
    -DWITH_TURBOJPEG=OFF
    -DREQUIRE_SIMD=ON
)

# zlib and libpng, static: the readers decode the PNG images of icons and
# metafiles row by row through libpng, whose copy inside Qt is Qt's own.
zlib_options=(
    -DCMAKE_BUILD_TYPE=Release
)

# Only zlib's static library: Debian's source leaves out the resources of its
# DLL. With no DLL beside it, FindZLIB takes it, for libpng and for the program.
build_static_zlib() {
    local source=$1 build=$2 prefix=$3
    cmake_configure "$@"
    cmake_target "$build" zlibstatic
    install -D -m 644 "$source/zlib.h" "$prefix/include/zlib.h"
    install -D -m 644 "$build/zconf.h" "$prefix/include/zconf.h"
    install -D -m 644 "$build/libzlibstatic.a" "$prefix/lib/libzlibstatic.a"
}

libpng_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DPNG_SHARED=OFF
    -DPNG_STATIC=ON
    -DPNG_EXECUTABLES=OFF
    -DPNG_TESTS=OFF
)

googletest_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_GMOCK=ON
    -DINSTALL_GTEST=ON
)

build_windows_libraries() {
    qtbase_version=$(source_version qt6-base)
    cached_library qtbase "$qtbase_version" qt6-base build_qtbase "${qtbase_options[@]}"
    qtbase_prefix=$prefix
    # Qt's French texts are not built but taken from Debian's qt6-translations-l10n,
    # made for the same Qt version, so that the prefix holds them as an
    # installed Qt would. Only when they differ, and whole at once: the tests of
    # other clones sharing the cache may be reading them.
    local texts=/usr/share/qt6/translations/qtbase_fr.qm
    local installed=$qtbase_prefix/translations/qtbase_fr.qm
    if ! cmp -s "$texts" "$installed"; then
        install -D -m 644 "$texts" "$installed.new"
        mv -f "$installed.new" "$installed"
    fi
    cached_library libjpeg-turbo "$(source_version libjpeg-turbo)" libjpeg-turbo cmake_build \
        "${libjpeg_options[@]}"
    libjpeg_prefix=$prefix
    cached_library zlib "$(source_version zlib)" zlib build_static_zlib "${zlib_options[@]}"
    zlib_prefix=$prefix
    cached_library libpng "$(source_version libpng1.6)" libpng1.6 cmake_build \
        "${libpng_options[@]}" -DSCOPELUNE_WINDOWS_PREFIXES="$zlib_prefix"
    libpng_prefix=$prefix
    # GoogleTest is built from the sources Debian installs with it.
    cached_library googletest "$(dpkg-query -W -f='${Version}' googletest)" /usr/src/googletest \
        cmake_build "${googletest_options[@]}"
    googletest_prefix=$prefix
}
