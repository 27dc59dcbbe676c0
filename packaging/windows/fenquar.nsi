; The Windows installer: the programs, the Qt and MinGW DLLs and plugins beside
; them, the CJK font the report draws with, Start-menu entries, "Open with" for
; .csv, .xlsx, .xls and .ods, and an uninstaller. makensis -DSTAGE=<folder> -DOUT=<setup.exe>
; -DVERSION=<x.y.z> -DFILES=<list.nsh>; the folder holds what is installed, as
; the portable zip does, and FILES removes exactly that (its Delete and RMDir
; lines, made from the folder): the uninstaller never empties a folder wholesale,
; which would take the user's own files with it had Fenquar been installed into
; a folder that held them.
; 64-bit, like the programs (and Wine without its 32-bit half can run it)
Target amd64-unicode
!include "MUI2.nsh"

Name "Fenquar"
OutFile "${OUT}"
InstallDir "$PROGRAMFILES64\Fenquar"
InstallDirRegKey HKLM "Software\Fenquar" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Fenquar"

Section "Fenquar"
    SetRegView 64
    SetOutPath "$INSTDIR"
    File /r "${STAGE}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKLM "Software\Fenquar" "InstallDir" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Fenquar"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Fenquar developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\fenquar.exe"

    SetShellVarContext all
    CreateDirectory "$SMPROGRAMS\Fenquar"
    CreateShortcut "$SMPROGRAMS\Fenquar\Fenquar.lnk" "$INSTDIR\fenquar.exe"
    IfFileExists "$INSTDIR\fenquar-curve.exe" 0 +2
        CreateShortcut "$SMPROGRAMS\Fenquar\Fenquar curves.lnk" "$INSTDIR\fenquar-curve.exe"
    CreateShortcut "$SMPROGRAMS\Fenquar\Uninstall Fenquar.lnk" "$INSTDIR\uninstall.exe"

    ; "Open with" for curves: the curve window where there is one
    StrCpy $0 "$INSTDIR\fenquar-curve.exe"
    IfFileExists "$0" +2 0
        StrCpy $0 "$INSTDIR\fenquar.exe"
    WriteRegStr HKLM "Software\Classes\Applications\fenquar-curve.exe\shell\open\command" "" '"$0" "%1"'
    WriteRegStr HKLM "Software\Classes\Applications\fenquar-curve.exe" "FriendlyAppName" "Fenquar"
    WriteRegStr HKLM "Software\Classes\Applications\fenquar-curve.exe\SupportedTypes" ".csv" ""
    WriteRegStr HKLM "Software\Classes\Applications\fenquar-curve.exe\SupportedTypes" ".xlsx" ""
    WriteRegStr HKLM "Software\Classes\Applications\fenquar-curve.exe\SupportedTypes" ".xls" ""
    WriteRegStr HKLM "Software\Classes\Applications\fenquar-curve.exe\SupportedTypes" ".ods" ""
    WriteRegStr HKLM "Software\Classes\.csv\OpenWithList\fenquar-curve.exe" "" ""
    WriteRegStr HKLM "Software\Classes\.xlsx\OpenWithList\fenquar-curve.exe" "" ""
    WriteRegStr HKLM "Software\Classes\.xls\OpenWithList\fenquar-curve.exe" "" ""
    WriteRegStr HKLM "Software\Classes\.ods\OpenWithList\fenquar-curve.exe" "" ""
SectionEnd

Section "Uninstall"
    SetRegView 64
    SetShellVarContext all
    RMDir /r "$SMPROGRAMS\Fenquar"
    DeleteRegKey HKLM "Software\Classes\Applications\fenquar-curve.exe"
    DeleteRegKey HKLM "Software\Classes\.csv\OpenWithList\fenquar-curve.exe"
    DeleteRegKey HKLM "Software\Classes\.xlsx\OpenWithList\fenquar-curve.exe"
    DeleteRegKey HKLM "Software\Classes\.xls\OpenWithList\fenquar-curve.exe"
    DeleteRegKey HKLM "Software\Classes\.ods\OpenWithList\fenquar-curve.exe"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "Software\Fenquar"
    !include "${FILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
SectionEnd
