# Build speed. OSTRIVEL_FAST_BUILD turns on everything in this file; none of it changes what the
# program does, only how long a build takes. The presets (CMakePresets.json), scripts/setup and
# scripts/fuzz turn it on; a plain configure builds without it. A clean build at -j4 took about
# 100 s with it and 260 s without; the figures below are what leaving out one part cost.
option(OSTRIVEL_FAST_BUILD
    "Build faster: ccache, precompiled headers, lld, line tables only, tests at -O1" OFF)

# Precompiled headers: the Qt and standard headers that most sources include, parsed once per
# library (REUSE_FROM: once for several targets) instead of once per source (without: 235 s).
set(OSTRIVEL_CORE_PCH
    <QByteArray> <QDate> <QDir> <QFile> <QFileInfo> <QList> <QString> <QStringList>
    <algorithm> <array> <functional> <memory> <optional> <string> <vector>)
set(OSTRIVEL_UI_PCH ${OSTRIVEL_CORE_PCH}
    <QDialog> <QEvent> <QFrame> <QKeyEvent> <QLabel> <QLineEdit> <QPainter> <QPushButton>
    <QWidget>)
if(NOT OSTRIVEL_FAST_BUILD)
    set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
    return()
endif()

# ccache keeps compiled objects between builds, and between clones of the checkout (a clean
# build with a filled cache: 10 s).
# Its base directory is the checkout, so it hashes the paths of a compile line relative to it;
# the file prefix map writes the checkout as "." in debug information and __FILE__, so an
# object made in one clone is right in another. The settings go through the small env program
# rather than cmake -E env: a compile starts one process less.
find_program(OSTRIVEL_CCACHE ccache)
if(OSTRIVEL_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env
        CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        # The precompiled headers are cached too when ccache accepts their defines and time macros.
        CCACHE_SLOPPINESS=pch_defines,time_macros
        # A compile with a precompiled header hashes it (150 to 300 MB): the inode cache keeps
        # that hash (the 10 s above are 20 s without).
        CCACHE_INODECACHE=true
        # QtTest names the test's source and build folders for QFINDTESTDATA, which no test uses
        # (tests find their files with testPath()): left out of the hash, as they are absolute.
        "CCACHE_IGNOREOPTIONS=-DQT_TESTCASE_BUILDDIR=* -DQT_TESTCASE_SOURCEDIR=*"
        ${OSTRIVEL_CCACHE})
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
    # clang's precompiled headers hold the times of the headers they read, so ccache could reuse
    # neither them nor the objects built with them: with clang (the fuzz build) sources compile whole.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
    endif()
endif()

# lld links the many test programs in a fraction of the default linker's time (without: 110 s,
# and 14 s instead of 4 s to relink after a change in the core).
find_program(OSTRIVEL_LLD ld.lld)
if(OSTRIVEL_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# The tests' own code at -O1 with line tables only where the build type optimises with debug
# information (at -O2 -g: 128 s). The code under test keeps the build type's flags.
set(OSTRIVEL_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)

# Debug information as line tables only (-g1) where the build type optimises with it: backtraces,
# perf and sanitizer reports still name file and line; a debugger's view of variables is for the
# Debug build type. A cold build of the program folder on 2 processors: 80 s, 101 s at -g.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
