# SPDX-FileCopyrightText: 2026 The bigtext developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The bigtext installer for Windows: a per-user installation, without an administrator prompt,
# into %LOCALAPPDATA%\Programs\bigtext, with a Start-menu shortcut and an entry in Apps &
# features; /S installs and uninstalls silently. Built by scripts/package-windows with makensis,
# which defines:
#   VERSION     the version, as in debian/changelog
#   VERSION4    the same as four numbers, for the installer's own version information
#   APP_ID      the application id, the name of the Apps & features entry
#   STAGE       the folder with the program's files, as the portable zip holds them
#   FILES       an include file with the File commands for the files of STAGE
#   UNFILES     an include file with the Delete and RMDir commands that remove them again
#   SIZE_KB     the size of the installed files in KiB
#   ICON        the program's icon
#   OUTFILE     the installer to write

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS Win10

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_ID}"
!define PUBLISHER "The bigtext developers"

Name "bigtext"
Caption "bigtext ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\bigtext"
ShowInstDetails nevershow
ShowUninstDetails nevershow
BrandingText "bigtext ${VERSION}"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=0 "ProductName" "bigtext"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "bigtext ${VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}. License: GPL-3.0-or-later"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    SetShellVarContext current
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

Section "bigtext"
    SetOutPath "$INSTDIR"
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\bigtext.lnk" "$INSTDIR\bigtext.exe" "" "$INSTDIR\bigtext.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "bigtext"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\bigtext.exe$\",0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\bigtext.lnk"
    !include "${UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
    # Only when empty: a folder the user chose may hold files of their own, and the user's
    # Programs folder (made by this installer where there was none) other programs.
    RMDir "$INSTDIR"
    RMDir "$LOCALAPPDATA\Programs"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
SectionEnd
