; The setup program of Scopelune for 64-bit Windows, in French. It installs the
; deployed folder into Program Files for every user, adds the Start-menu entry
; and the entry of Add/Remove Programs, and writes the uninstaller, which takes
; all of it away again. Both run silently with /S.
; The program needs Windows 10 version 1809 (build 17763) or later, Windows 11
; included: Qt 6.4 supports no older Windows, and its DLLs import functions that
; older ones lack (SetProcessDpiAwarenessContext, Windows 10 1703; GetDpiForWindow,
; 1607; WaitOnAddress, 8). Elsewhere the setup program installs nothing and ends
; with ERROR_OLD_WIN_VERSION (1150), after saying so unless it runs silently.
; Defines: VERSION, DEPLOY (the deployed folder), LISTS (the folder of
; install.nsh and uninstall.nsh), ICON, OUTFILE.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "LogicLib.nsh"
!include "MUI2.nsh"
!include "WinVer.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Scopelune"
!define OLDEST_BUILD 17763
!define ERROR_OLD_WIN_VERSION 1150

Name "Scopelune"
Caption "Installation de Scopelune ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Scopelune"
RequestExecutionLevel admin
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "Scopelune"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de Scopelune"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "CompanyName" "The Scopelune developers"
VIAddVersionKey /LANG=1036 "LegalCopyright" "Copyright 2026 The Scopelune developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\scopelune.exe"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Function .onInit
    ; Build numbers grow across versions: Windows 7 is 7601, 8.1 is 9600.
    ${IfNot} ${AtLeastBuild} ${OLDEST_BUILD}
        MessageBox MB_OK|MB_ICONSTOP "Scopelune ne peut pas fonctionner sur cette version de Windows : il lui faut Windows 10 version 1809 ou plus récente, ou Windows 11. Rien n'a été installé." /SD IDOK
        SetErrorLevel ${ERROR_OLD_WIN_VERSION}
        Quit
    ${EndIf}
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetShellVarContext all
FunctionEnd

Section "Scopelune"
    !include "${LISTS}/install.nsh"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Scopelune.lnk" "$INSTDIR\scopelune.exe" "" "$INSTDIR\scopelune.exe" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Scopelune"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Scopelune developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\scopelune.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\Scopelune.lnk"
    !include "${LISTS}/uninstall.nsh"
    Delete "$INSTDIR\uninstall.exe"
    ; Only once empty: whatever else the folder holds is not ours to remove.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"

    ; The uninstaller runs from a copy of itself in $TEMP (so that it could remove
    ; uninstall.exe above), which Windows lets nobody delete while it runs. A
    ; hidden command removes the copy and its folder once it has ended; should it
    ; fail, both go at the next start: the copy is scheduled already, and the
    ; folder is scheduled again here, after it, since it goes only once empty.
    RMDir /REBOOTOK "$EXEDIR"
    SetOutPath "$TEMP" ; the command's working folder, which it could not remove
    ; It waits a second (ping's pause), then, should the copy still be there,
    ; four more: what follows "if" on its line runs only when the copy exists.
    ExecShell "" "$SYSDIR\cmd.exe" '/d /q /c ping -n 2 127.0.0.1 >nul & del /f /q "$EXEPATH" & rd "$EXEDIR" & if exist "$EXEPATH" ping -n 5 127.0.0.1 >nul & del /f /q "$EXEPATH" & rd "$EXEDIR"' SW_HIDE
SectionEnd
