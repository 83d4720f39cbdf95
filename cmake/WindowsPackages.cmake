# SPDX-FileCopyrightText: 2026 The bigtext developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The Windows packages: what goes into them, where they are written and what they are called.
#
# Every build knows the packages' names and folder, so that the Linux build's tests under Wine
# find what the Windows build wrote:
#   BIGTEXT_WINDOWS_PACKAGES_DIR   where the Windows build writes its packages
#   BIGTEXT_WINDOWS_ZIP            the portable zip
#   BIGTEXT_WINDOWS_SETUP          the installer
# The Windows build also gets the install rules of the portable folder (the program, Qt's
# libraries and plugins, the compiler's runtime they import, Qt's translations), the folders its
# programs find their DLLs in (BIGTEXT_WINDOWS_DLL_DIRS, for Wine's search path in the tests),
# and the target windows_packages, which writes the zip and the installer (cmake/PackWindows.cmake).

set(BIGTEXT_WINDOWS_PACKAGES_DIR "${PROJECT_SOURCE_DIR}/build/windows" CACHE PATH
    "Where the Windows build writes its packages")
set(BIGTEXT_WINDOWS_PACKAGE_NAME "bigtext-${PROJECT_VERSION}-windows-x64")
set(BIGTEXT_WINDOWS_ZIP "${BIGTEXT_WINDOWS_PACKAGES_DIR}/${BIGTEXT_WINDOWS_PACKAGE_NAME}.zip")
set(BIGTEXT_WINDOWS_SETUP "${BIGTEXT_WINDOWS_PACKAGES_DIR}/${BIGTEXT_WINDOWS_PACKAGE_NAME}-setup.exe")

if(NOT WIN32)
    return()
endif()

# Where the DLLs come from: Qt's own, and the compiler's runtime where the compiler finds its
# libraries.
execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-search-dirs
                OUTPUT_VARIABLE search_dirs COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "libraries: =([^\n]*)" search_dirs "${search_dirs}")
string(REPLACE ":" ";" compiler_dirs "${CMAKE_MATCH_1}")
set(BIGTEXT_WINDOWS_DLL_DIRS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
foreach(dir IN LISTS compiler_dirs)
    if(IS_DIRECTORY "${dir}")
        get_filename_component(dir "${dir}" REALPATH)
        list(APPEND BIGTEXT_WINDOWS_DLL_DIRS "${dir}")
    endif()
endforeach()
list(REMOVE_DUPLICATES BIGTEXT_WINDOWS_DLL_DIRS)

# The DLLs that are part of Windows are those Wine provides as Windows' own: a program may import
# them without shipping them. Any other DLL must be found among the folders above, or the
# installation fails.
set(BIGTEXT_WINE_WINDOWS_DLLS "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows" CACHE PATH
    "Wine's own Windows DLLs: the DLLs that every Windows has")
if(NOT EXISTS "${BIGTEXT_WINE_WINDOWS_DLLS}/kernel32.dll")
    message(FATAL_ERROR "No Wine DLLs in ${BIGTEXT_WINE_WINDOWS_DLLS}: install wine64")
endif()

# Qt's translations for every language Qt has; the .qm files are the same on every platform, so
# they come from the host's Qt (Debian's qt6-translations-l10n).
set(BIGTEXT_QT_TRANSLATIONS_DIR "${QT_HOST_PATH}/share/qt6/translations" CACHE PATH
    "Qt's translations (qtbase_*.qm) that the Windows packages carry")
file(GLOB qt_translations "${BIGTEXT_QT_TRANSLATIONS_DIR}/qtbase_*.qm")
if(NOT qt_translations)
    message(FATAL_ERROR "No qtbase_*.qm in ${BIGTEXT_QT_TRANSLATIONS_DIR}: install qt6-translations-l10n")
endif()

# CMake reads the imports of PE files with the cross toolchain's objdump. It looks the DLLs up by
# their names in lower case (as Windows, which ignores case, may), so it is given a folder where
# each DLL of the folders above has a link of that name; what it finds there is installed under
# the DLL's own name.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM "windows+pe")
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL "objdump")
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${CMAKE_OBJDUMP}")
set(dll_links "${CMAKE_BINARY_DIR}/dlls-by-lower-case-name")
file(REMOVE_RECURSE "${dll_links}")
file(MAKE_DIRECTORY "${dll_links}")
foreach(dir IN LISTS BIGTEXT_WINDOWS_DLL_DIRS)
    file(GLOB dlls "${dir}/*.dll")
    foreach(dll IN LISTS dlls)
        get_filename_component(name "${dll}" NAME)
        string(TOLOWER "${name}" name)
        if(NOT EXISTS "${dll_links}/${name}")
            file(CREATE_LINK "${dll}" "${dll_links}/${name}" SYMBOLIC)
        endif()
    endforeach()
endforeach()

# The portable folder: the program, the Windows platform plugin and the native style beside it,
# and every DLL these import that Windows does not have.
install(TARGETS bigtext RUNTIME DESTINATION .)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsIntegrationPlugin LIBRARY DESTINATION platforms)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsVistaStylePlugin LIBRARY DESTINATION styles)
install(CODE "
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM \"${CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM}\")
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL \"${CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL}\")
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND}\")
    file(GET_RUNTIME_DEPENDENCIES
        EXECUTABLES \"$<TARGET_FILE:bigtext>\"
        MODULES \"$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>\" \"$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>\"
        DIRECTORIES \"${dll_links}\" \"${BIGTEXT_WINE_WINDOWS_DLLS}\"
        PRE_EXCLUDE_REGEXES \"^api-ms-\" \"^ext-ms-\"
        POST_EXCLUDE_REGEXES \"^${BIGTEXT_WINE_WINDOWS_DLLS}/\"
        RESOLVED_DEPENDENCIES_VAR resolved
        UNRESOLVED_DEPENDENCIES_VAR unresolved)
    if(unresolved)
        message(FATAL_ERROR \"Imported by bigtext or Qt, but neither shipped nor part of Windows: \${unresolved}\")
    endif()
    foreach(dll IN LISTS resolved)
        file(REAL_PATH \"\${dll}\" dll)
        file(INSTALL \"\${dll}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")
    endforeach()
")
install(FILES ${qt_translations} DESTINATION translations)
# Without symbols, as a release is shipped. strip writes a new PE time stamp: the changelog's.
install(CODE "
    file(GLOB_RECURSE binaries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.exe\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
    foreach(binary IN LISTS binaries)
        execute_process(COMMAND \"${CMAKE_COMMAND}\" -E env SOURCE_DATE_EPOCH=${BIGTEXT_RELEASE_EPOCH}
                                \"${CMAKE_STRIP}\" --strip-unneeded \"\${binary}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
")

# The installer's script, with what the build knows; the file lists come from the portable
# folder when the packages are written.
set(BIGTEXT_WINDOWS_STAGE "${CMAKE_BINARY_DIR}/stage")
list(JOIN BIGTEXT_WINDOWS_VERSION_PARTS "." BIGTEXT_WINDOWS_VERSION4)
set(BIGTEXT_WINDOWS_ICON "${PROJECT_SOURCE_DIR}/src/resources/windows/bigtext.ico")
configure_file("${PROJECT_SOURCE_DIR}/windows/installer.nsi.in" "${CMAKE_BINARY_DIR}/installer.nsi" @ONLY)

find_program(BIGTEXT_ZIP zip REQUIRED)
find_program(BIGTEXT_MAKENSIS makensis REQUIRED)
add_custom_target(windows_packages
    COMMAND "${CMAKE_COMMAND}"
            "-DBUILD_DIR=${CMAKE_BINARY_DIR}" "-DSTAGE=${BIGTEXT_WINDOWS_STAGE}"
            "-DZIP=${BIGTEXT_WINDOWS_ZIP}" "-DSETUP=${BIGTEXT_WINDOWS_SETUP}"
            "-DEPOCH=${BIGTEXT_RELEASE_EPOCH}" "-DZIP_PROGRAM=${BIGTEXT_ZIP}"
            "-DMAKENSIS=${BIGTEXT_MAKENSIS}" "-DNSIS_SCRIPT=${CMAKE_BINARY_DIR}/installer.nsi"
            -P "${PROJECT_SOURCE_DIR}/cmake/PackWindows.cmake"
    DEPENDS bigtext
    COMMENT "Writing ${BIGTEXT_WINDOWS_PACKAGE_NAME}.zip and ${BIGTEXT_WINDOWS_PACKAGE_NAME}-setup.exe"
    VERBATIM)
