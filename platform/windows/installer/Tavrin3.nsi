; The Windows program's installer, made by scripts/package-windows.sh, which
; defines NAME, MAKER, VERSION, PROGRAM (the built Tavrin3.exe), ICON and
; OUTPUT. It installs for all users into Program Files\Quarvel Audio\Tavrin 3,
; over an older copy in the folder that copy names; it adds a Start-menu
; shortcut and the uninstaller's entry where the system's list of programs
; reads it. The uninstaller removes exactly that and never the user's files:
; the settings under %APPDATA%, IR files (even ones kept in the program's
; folder). A running copy is never closed by force: the user is asked to quit
; it, and a silent run stops instead.

Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define SHORTCUT "$SMPROGRAMS\${NAME}.lnk"

Name "${NAME}"
OutFile "${OUTPUT}"
InstallDir "$PROGRAMFILES64\Quarvel Audio\${NAME}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${MAKER}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "CompanyName" "${MAKER}"
VIAddVersionKey "FileDescription" "${NAME} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Free software under the GNU General Public License, version 3"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; A running program's file cannot be opened for writing. While it runs, the
; user is asked to quit it (where they can save their work) and to retry;
; Cancel, and a silent run, stop here with nothing changed.
!macro WAIT_FOR_QUIT prefix
Function ${prefix}WaitForQuit
    IfFileExists "$INSTDIR\Tavrin3.exe" 0 done
    check:
        ClearErrors
        FileOpen $0 "$INSTDIR\Tavrin3.exe" a
        IfErrors 0 closed
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "${NAME} is running. Quit it, saving what you want to keep, then choose Retry." \
            /SD IDCANCEL IDRETRY check
        SetErrorLevel 2
        Quit
    closed:
        FileClose $0
    done:
FunctionEnd
!macroend
!insertmacro WAIT_FOR_QUIT ""
!insertmacro WAIT_FOR_QUIT "un."

Function .onInit
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetShellVarContext all
FunctionEnd

Section "${NAME}"
    Call WaitForQuit
    SetOutPath "$INSTDIR"
    File "/oname=Tavrin3.exe" "${PROGRAM}"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "${SHORTCUT}" "$INSTDIR\Tavrin3.exe" "" "$INSTDIR\Tavrin3.exe" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${MAKER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Tavrin3.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ; In KiB, as the list of programs reads it.
    ${GetSize} "$INSTDIR" "/M=*.exe /S=0K /G=0" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what the installer added: the folders go only when nothing else is in
; them.
Section "Uninstall"
    Call un.WaitForQuit
    Delete "$INSTDIR\Tavrin3.exe"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    StrCmp "$INSTDIR" "$PROGRAMFILES64\Quarvel Audio\${NAME}" 0 +2
        RMDir "$PROGRAMFILES64\Quarvel Audio"
    Delete "${SHORTCUT}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
