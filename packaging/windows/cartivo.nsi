; SPDX-License-Identifier: MIT
; Cartivo's installer for Windows: installs for the user alone, in the user's programs folder, with
; a Start-menu entry and an uninstaller in Windows' list of apps, all kept under the user's own
; registry, so that no administrator is asked for. Made by tools/windows/build.sh:
;   makensis -DVERSION=1.0 -DFILES=FOLDER -DLIST=Cartivo-arquivos.txt -DSIZE_KB=N \
;       -DICON=cartivo.ico -DOUTFILE=Cartivo-1.0-setup.exe [-DSIGN=COMMAND] cartivo.nsi
; where FOLDER holds the files the zip holds, LIST names each of them (folders with a trailing
; backslash, deepest first), and SIGN, if given, signs the uninstaller and the installer.
;
; It deletes nothing but what an install of Cartivo wrote, as the list installed with it says:
; a folder that holds anything else gets Cartivo in a folder "Cartivo" inside it, or is refused.
; Silent (/S), the exit status says what happened:
;   0 done, 1 cancelled, 2 the folder is refused (installer) or Cartivo is not installed
;   (uninstaller), 3 Cartivo is running, 4 files of Cartivo could not be removed.
; A 64-bit installer for a 64-bit program; Wine without its 32-bit half runs it too.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "TextFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Cartivo"
; Held by Cartivo.exe while it runs (ui/platform/running_windows.cpp).
!define RUNNING_MUTEX "Local\org.cartivo.Cartivo"
!define UNINSTALLER "Desinstalar.exe"

!ifdef SIGN
!finalize '${SIGN} "%1"'
!uninstfinalize '${SIGN} "%1"'
!endif

Name "Cartivo"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Cartivo"
BrandingText "Cartivo ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1046 "ProductName" "Cartivo"
VIAddVersionKey /LANG=1046 "FileDescription" "Cartivo ${VERSION}"
VIAddVersionKey /LANG=1046 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1046 "CompanyName" "The Cartivo developers"
VIAddVersionKey /LANG=1046 "LegalCopyright" "MIT License"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Cartivo.exe"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

; Stops while Cartivo runs: its files are loaded, and Windows would keep some of them.
!macro REFUSE_WHILE_RUNNING
    check_running:
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r0'
    StrCmp $0 0 not_running
    System::Call 'kernel32::CloseHandle(p r0)'
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "O Cartivo está aberto. Feche o Cartivo e clique em Repetir.$\n$\nNada foi alterado." \
        /SD IDCANCEL IDRETRY check_running
    SetErrorLevel 3
    Quit
    not_running:
!macroend

; Removes from folder $R0 what its list of installed files names, but the file $R2 (the running
; uninstaller), then the list itself; a folder goes only when it is empty. $R1: the files that
; could not be removed (the list stays while there are any, so that a later run removes them).
!macro REMOVE_LISTED un
Function ${un}RemoveListed
    StrCpy $R1 0
    ClearErrors
    FileOpen $R3 "$R0\${LIST}" r
    IfErrors done
    next:
        ClearErrors
        FileRead $R3 $R4
        IfErrors read
        ${${un}TrimNewLines} $R4 $R4
        StrCmp $R4 "" next
        StrCmp $R4 "${LIST}" next
        StrCmp $R4 $R2 next
        StrCpy $R5 $R4 "" -1
        ${If} $R5 == "\"
            RMDir "$R0\$R4"
            Goto next
        ${EndIf}
        ; A file still closing (an uninstaller that has just ended) gets a second or so.
        StrCpy $R6 0
        retry:
            ClearErrors
            Delete "$R0\$R4"
            IfErrors 0 next
            IntOp $R6 $R6 + 1
            Sleep 250
            IntCmp $R6 4 0 retry
        DetailPrint "Não removido: $R0\$R4"
        IntOp $R1 $R1 + 1
        Goto next
    read:
    FileClose $R3
    ${If} $R1 == 0
        Delete "$R0\${LIST}"
    ${EndIf}
    done:
FunctionEnd
!macroend
!insertmacro REMOVE_LISTED ""
!insertmacro REMOVE_LISTED "un."

; $R1: 1 when folder $R0 does not exist or is empty, or holds an install of Cartivo (its list).
Function FolderIsOurs
    StrCpy $R1 1
    IfFileExists "$R0" 0 done
    IfFileExists "$R0\${LIST}" done
    StrCpy $R1 0
    IfFileExists "$R0\*.*" 0 done ; a file of that name
    FindFirst $R2 $R3 "$R0\*.*"
    next:
        StrCmp $R3 "" empty
        StrCmp $R3 "." +2
        StrCmp $R3 ".." 0 found
        FindNext $R2 $R3
        Goto next
    empty:
    StrCpy $R1 1
    found:
    FindClose $R2
    done:
FunctionEnd

Function .onInit
    SetShellVarContext current
    !insertmacro REFUSE_WHILE_RUNNING
    ; Installed before: again there, whatever folder is asked for.
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\${LIST}"
        StrCpy $INSTDIR $0
        Return
    ${EndIf}
    StrCpy $R0 $INSTDIR
    Call FolderIsOurs
    StrCmp $R1 1 done
    StrCpy $INSTDIR "$INSTDIR\Cartivo"
    StrCpy $R0 $INSTDIR
    Call FolderIsOurs
    StrCmp $R1 1 done
    MessageBox MB_OK|MB_ICONSTOP \
        "A pasta $INSTDIR já tem arquivos que não são do Cartivo.$\n$\nEscolha uma pasta vazia." \
        /SD IDOK
    SetErrorLevel 2
    Quit
    done:
FunctionEnd

Section
    SetShellVarContext current
    ; What an install before this one wrote goes first, as its list says, and nothing else.
    StrCpy $R0 $INSTDIR
    StrCpy $R2 ""
    Call RemoveListed
    ${If} $R1 != 0
        MessageBox MB_OK|MB_ICONSTOP \
            "$R1 arquivos do Cartivo em $INSTDIR não puderam ser substituídos." /SD IDOK
        SetErrorLevel 4
        Abort
    ${EndIf}
    SetOutPath "$INSTDIR"
    ; The list first: whatever of the rest gets written, the uninstaller removes it.
    File "/oname=${LIST}" "${LIST_FILE}"
    File /r "${FILES}\*"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\Cartivo.lnk" "$INSTDIR\Cartivo.exe" "" "$INSTDIR\Cartivo.exe" 0

    ; The uninstaller runs in place (_?=), so that its exit status is its own.
    !define UNINSTALL_COMMAND '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Cartivo"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Cartivo developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Cartivo.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '${UNINSTALL_COMMAND} _?=$INSTDIR'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" \
        '${UNINSTALL_COMMAND} /S _?=$INSTDIR'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

; The install to remove is the one the registry records, wherever this copy of the uninstaller
; lies.
Function un.onInit
    SetShellVarContext current
    ReadRegStr $INSTDIR HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $INSTDIR == ""
    ${OrIfNot} ${FileExists} "$INSTDIR\${LIST}"
        MessageBox MB_OK|MB_ICONINFORMATION "O Cartivo não está instalado." /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
    !insertmacro REFUSE_WHILE_RUNNING
FunctionEnd

Section "Uninstall"
    SetShellVarContext current
    ; Run from the install (as the list of apps does) it cannot delete itself while it runs;
    ; run by hand, Windows starts a copy of it in the temporary folder, which cannot either.
    StrCpy $R2 ""
    ${If} $EXEDIR == $INSTDIR
        StrCpy $R2 "${UNINSTALLER}"
    ${EndIf}
    StrCpy $R0 $INSTDIR
    Call un.RemoveListed
    ${If} $R1 != 0
        MessageBox MB_OK|MB_ICONSTOP \
            "$R1 arquivos do Cartivo em $INSTDIR não puderam ser removidos." /SD IDOK
        SetErrorLevel 4
        Abort
    ${EndIf}
    Delete "$SMPROGRAMS\Cartivo.lnk"
    ; The entry in the list of apps goes once the files have gone.
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    RMDir "$INSTDIR"
    ; This program itself, and its folder once empty, are removed by a hidden command once it
    ; has ended (tried after 2 s and again after 7 s): the install's folder, or the temporary
    ; copy's. The tries are written out: Wine's cmd misreads a loop inside "cmd /c".
    ${un.GetParent} $EXEDIR $0
    ${un.GetFileName} $EXEDIR $1
    StrCpy $1 $1 4
    ${If} $R2 != ""
    ${OrIf} $0\$1 == "$TEMP\~nsu"
        StrCpy $0 'del "$EXEPATH" 2>nul & rmdir "$EXEDIR" 2>nul'
        ; Its working folder, which a folder cannot be removed under.
        SetOutPath "$TEMP"
        ExecShell "" "$SYSDIR\cmd.exe" \
            '/s /c "ping -n 3 127.0.0.1 >nul & $0 & ping -n 6 127.0.0.1 >nul & $0"' SW_HIDE
    ${EndIf}
SectionEnd
