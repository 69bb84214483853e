; The setup program of Scopelune for 64-bit Windows, in French. It installs the
; deployed folder into Program Files for every user, adds the Start-menu entry
; and the entry of Add/Remove Programs, and writes the uninstaller, which takes
; all of it away again. Both run silently with /S.
; The program needs Windows 10 version 1809 (build 17763) or later, Windows 11
; included: Qt 6.4 supports no older Windows, and its DLLs import functions that
; older ones lack (SetProcessDpiAwarenessContext, Windows 10 1703; GetDpiForWindow,
; 1607; WaitOnAddress, 8). Elsewhere the setup program installs nothing and ends
; with ERROR_OLD_WIN_VERSION (1150), after saying so unless it runs silently.
; Its texts are French, sizes with a decimal comma, captions without the
; trailing space the Modern UI's page captions would add.
; Defines: VERSION, DEPLOY (the deployed folder), LISTS (the folder of
; install.nsh and uninstall.nsh), ICON, OUTFILE.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "MUI2.nsh"
!include "WinMessages.nsh"
!include "WinVer.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Scopelune"
!define OLDEST_BUILD 17763
!define ERROR_OLD_WIN_VERSION 1150

!define SETUP_CAPTION "Installation de Scopelune ${VERSION}"
!define UNINSTALL_CAPTION "Désinstallation de Scopelune ${VERSION}"

Name "Scopelune"
Caption "${SETUP_CAPTION}"
UninstallCaption "${UNINSTALL_CAPTION}"
BrandingText "Scopelune ${VERSION}"
; NSIS writes sizes with a decimal point: the directory page's show function
; writes them instead (spaceTexts).
SpaceTexts none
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

; Every page sets the window's caption again: NSIS gives it the page's own
; caption after the program's, which the Modern UI makes a space.
!define MUI_PAGE_CUSTOMFUNCTION_PRE setupCaption
!define MUI_PAGE_CUSTOMFUNCTION_SHOW spaceTexts
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_CUSTOMFUNCTION_PRE setupCaption
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_PRE setupCaption
!insertmacro MUI_PAGE_FINISH
!define MUI_PAGE_CUSTOMFUNCTION_PRE un.uninstallCaption
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_CUSTOMFUNCTION_PRE un.uninstallCaption
!insertmacro MUI_UNPAGE_INSTFILES
; A page of its own for the end, whose caption is set as the others': the
; end of the files' page has no function of its own to set it. It asks for no
; restart: what the uninstaller could not remove at once goes after it has
; ended (un.onUninstSuccess), and the next start's schedule is only a fallback.
!define MUI_PAGE_CUSTOMFUNCTION_PRE un.uninstallCaption
!define MUI_FINISHPAGE_NOREBOOTSUPPORT
!define MUI_FINISHPAGE_TEXT "Scopelune a été supprimé de votre ordinateur.$\r$\n$\r$\nCliquez sur Fermer pour quitter le programme de désinstallation."
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGE "French"

Var requiredKb

Function setupCaption
    SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:${SETUP_CAPTION}"
FunctionEnd

Function un.uninstallCaption
    SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:${UNINSTALL_CAPTION}"
FunctionEnd

; The size of $0 kilobytes as the directory page writes it, in $0: "60,7 Mo",
; one decimal cut as NSIS cuts it, in the unit NSIS would take.
Function sizeText
    Push $1
    Push $2
    ${If} $0 L< 1024
        StrCpy $1 0
        StrCpy $2 " Ko"
    ${ElseIf} $0 L< 1048576
        StrCpy $1 10
        StrCpy $2 " Mo"
    ${Else}
        StrCpy $1 20
        StrCpy $2 " Go"
    ${EndIf}
    IntPtrOp $0 $0 * 10
    IntPtrOp $0 $0 >> $1
    IntPtrOp $1 $0 % 10
    IntPtrOp $0 $0 / 10
    StrCpy $0 "$0,$1$2"
    Pop $2
    Pop $1
FunctionEnd

; The space the program needs and the space left on the drive of $INSTDIR,
; which the directory page shows; Next is refused where too little is left.
; Returns in $0 whether enough is: a drive whose space is not known (none
; there yet) counts as enough, as NSIS counts it.
Function spaceTexts
    Push $1
    Push $2
    Push $3
    FindWindow $3 "#32770" "" $HWNDPARENT
    StrCpy $0 $requiredKb
    Call sizeText
    GetDlgItem $1 $3 1023
    SendMessage $1 ${WM_SETTEXT} 0 "STR:Espace requis : $0"
    ${GetRoot} "$INSTDIR" $2
    System::Call 'kernel32::GetDiskFreeSpaceExW(w "$2\", *l .r1, *l, *l) i .r2'
    ${If} $2 = 0
        GetDlgItem $1 $3 1024
        SendMessage $1 ${WM_SETTEXT} 0 "STR:"
        StrCpy $0 1
    ${Else}
        IntPtrOp $1 $1 >> 10
        StrCpy $2 $1
        ${If} $1 L< $requiredKb
            StrCpy $2 0
        ${EndIf}
        StrCpy $0 $1
        Call sizeText
        GetDlgItem $1 $3 1024
        SendMessage $1 ${WM_SETTEXT} 0 "STR:Espace disponible : $0"
        StrCpy $0 $2
    ${EndIf}
    Pop $3
    Pop $2
    Pop $1
FunctionEnd

; Called whenever the folder typed changes. The space check is made here,
; where the texts follow it: NSIS's own check would skip this call when it
; fails, and leave them as they were.
Function .onVerifyInstDir
    Push $0
    Call spaceTexts
    ${If} $0 = 0
        Pop $0
        Abort
    ${EndIf}
    Pop $0
FunctionEnd

Function un.onInit
    SetShellVarContext all
FunctionEnd

Section "Scopelune" programSection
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

Function .onInit
    ; Build numbers grow across versions: Windows 7 is 7601, 8.1 is 9600.
    ${IfNot} ${AtLeastBuild} ${OLDEST_BUILD}
        MessageBox MB_OK|MB_ICONSTOP "Scopelune ne peut pas fonctionner sur cette version de Windows : il lui faut Windows 10 version 1809 ou plus récente, ou Windows 11. Rien n'a été installé." /SD IDOK
        SetErrorLevel ${ERROR_OLD_WIN_VERSION}
        Quit
    ${EndIf}
    SetShellVarContext all
    ; The space is checked by .onVerifyInstDir, whose texts can then follow it.
    SectionGetSize ${programSection} $requiredKb
    SectionSetSize ${programSection} 0
FunctionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\Scopelune.lnk"
    !include "${LISTS}/uninstall.nsh"
    Delete "$INSTDIR\uninstall.exe"
    ; Only once empty: whatever else the folder holds is not ours to remove.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"

    ; The uninstaller runs from a copy of itself in $TEMP (so that it could remove
    ; uninstall.exe above), which Windows lets nobody delete while it runs. Once
    ; it has ended, a hidden command removes the copy and its folder
    ; (un.onUninstSuccess); should that fail, both go at the next start: the
    ; copy is scheduled already, and the folder is scheduled again here, after
    ; it, since it goes only once empty.
    RMDir /REBOOTOK "$EXEDIR"
SectionEnd

; The last thing the uninstaller does, after "Fermer" when it has a window: it
; starts a hidden command that removes the copy and its folder once the copy
; has ended. Being still there, the copy makes the command try again 2, 4, 8,
; 16 and 32 seconds later, a minute in all: what follows "if" on its line runs
; only when the copy exists (wine's cmd takes no block of commands in a loop).
!define REMOVE_COPY 'del /f /q "$EXEPATH" 2>nul & rd "$EXEDIR" 2>nul'
!define IF_COPY_LEFT 'if exist "$EXEPATH"'
Function un.onUninstSuccess
    SetOutPath "$TEMP" ; the command's working folder, which it could not remove
    ExecShell "" "$SYSDIR\cmd.exe" '/d /q /c ping -n 2 127.0.0.1 >nul & ${REMOVE_COPY} & ${IF_COPY_LEFT} ping -n 3 127.0.0.1 >nul & ${REMOVE_COPY} & ${IF_COPY_LEFT} ping -n 5 127.0.0.1 >nul & ${REMOVE_COPY} & ${IF_COPY_LEFT} ping -n 9 127.0.0.1 >nul & ${REMOVE_COPY} & ${IF_COPY_LEFT} ping -n 17 127.0.0.1 >nul & ${REMOVE_COPY} & ${IF_COPY_LEFT} ping -n 33 127.0.0.1 >nul & ${REMOVE_COPY}' SW_HIDE
FunctionEnd
