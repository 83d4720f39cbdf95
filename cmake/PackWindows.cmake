# SPDX-FileCopyrightText: 2026 The bigtext developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes the Windows packages from the Windows build (the target windows_packages runs it):
#   cmake -DBUILD_DIR=... -DSTAGE=... -DZIP=... -DSETUP=... -DEPOCH=... -DZIP_PROGRAM=...
#         -DMAKENSIS=... -DNSIS_SCRIPT=... -P PackWindows.cmake
# The build's install rules fill STAGE/bigtext, the portable folder. ZIP holds that folder;
# SETUP, the installer, installs its files. Both come out the same, byte for byte, from every
# build of the same sources: every file time is EPOCH (the changelog's newest entry), the zip
# lists its files in one order and keeps no owners or Unix times, and NSIS takes its own time
# stamps from SOURCE_DATE_EPOCH.

foreach(var BUILD_DIR STAGE ZIP SETUP EPOCH ZIP_PROGRAM MAKENSIS NSIS_SCRIPT)
    if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
        message(FATAL_ERROR "PackWindows.cmake needs -D${var}=...")
    endif()
endforeach()

set(folder "${STAGE}/bigtext")
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${folder}"
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

# The files and folders in one order, whatever the file system's.
file(GLOB_RECURSE files RELATIVE "${folder}" "${folder}/*")
list(SORT files)
set(dirs "")
foreach(f IN LISTS files)
    get_filename_component(dir "${f}" DIRECTORY)
    while(dir)
        list(APPEND dirs "${dir}")
        get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
endforeach()
list(REMOVE_DUPLICATES dirs)
list(SORT dirs)

execute_process(COMMAND touch -h -d "@${EPOCH}" "${folder}" COMMAND_ERROR_IS_FATAL ANY)
foreach(f IN LISTS files dirs)
    execute_process(COMMAND touch -h -d "@${EPOCH}" "${folder}/${f}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# The zip: the folder bigtext with its files, named in sorted order, without extra attributes.
set(zip_list "")
foreach(f IN LISTS files)
    string(APPEND zip_list "bigtext/${f}\n")
endforeach()
file(WRITE "${STAGE}/zip.list" "${zip_list}")
file(REMOVE "${ZIP}")
get_filename_component(zip_dir "${ZIP}" DIRECTORY)
file(MAKE_DIRECTORY "${zip_dir}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC "${ZIP_PROGRAM}" -q -X -9 "${ZIP}" -@
                WORKING_DIRECTORY "${STAGE}" INPUT_FILE "${STAGE}/zip.list" COMMAND_ERROR_IS_FATAL ANY)

# The installer's lists: File commands by folder, and the Delete and RMDir commands that undo them.
set(install_list "")
set(uninstall_list "")
set(last_dir "-")
set(size 0)
foreach(f IN LISTS files)
    get_filename_component(dir "${f}" DIRECTORY)
    if(NOT dir STREQUAL last_dir)
        string(REPLACE "/" "\\" win_dir "${dir}")
        if(dir STREQUAL "")
            string(APPEND install_list "SetOutPath \"\$INSTDIR\"\n")
        else()
            string(APPEND install_list "SetOutPath \"\$INSTDIR\\${win_dir}\"\n")
        endif()
        set(last_dir "${dir}")
    endif()
    string(REPLACE "/" "\\" win_file "${f}")
    string(APPEND install_list "File \"${folder}/${f}\"\n")
    string(APPEND uninstall_list "Delete \"\$INSTDIR\\${win_file}\"\n")
    file(SIZE "${folder}/${f}" bytes)
    math(EXPR size "${size} + ${bytes}")
endforeach()
list(REVERSE dirs)
foreach(dir IN LISTS dirs)
    string(REPLACE "/" "\\" win_dir "${dir}")
    string(APPEND uninstall_list "RMDir \"\$INSTDIR\\${win_dir}\"\n")
endforeach()
math(EXPR size_kb "(${size} + 1023) / 1024")
file(WRITE "${STAGE}/files.nsh" "${install_list}")
file(WRITE "${STAGE}/unfiles.nsh" "${uninstall_list}")

file(REMOVE "${SETUP}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${EPOCH}"
                        "${MAKENSIS}" -V2 -INPUTCHARSET UTF8
                        "-DFILES=${STAGE}/files.nsh" "-DUNFILES=${STAGE}/unfiles.nsh" "-DSIZE_KB=${size_kb}"
                        "-DOUTFILE=${SETUP}" "${NSIS_SCRIPT}"
                COMMAND_ERROR_IS_FATAL ANY)

file(SIZE "${ZIP}" zip_bytes)
file(SIZE "${SETUP}" setup_bytes)
math(EXPR zip_kib "${zip_bytes} / 1024")
math(EXPR setup_kib "${setup_bytes} / 1024")
message(STATUS "Portable: ${ZIP} (${zip_kib} KiB)")
message(STATUS "Installer: ${SETUP} (${setup_kib} KiB)")
