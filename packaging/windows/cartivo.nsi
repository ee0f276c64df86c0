; Cartivo's installer for Windows: installs for the user alone, in the user's programs folder, with
; a Start-menu entry and an uninstaller in Windows' list of apps, all kept under the user's own
; registry, so that no administrator is asked for. Made by tools/windows/build.sh:
;   makensis -DVERSION=1.0 -DFILES=FOLDER -DICON=cartivo.ico -DOUTFILE=Cartivo-1.0-setup.exe \
;       cartivo.nsi
; where FOLDER holds the files the zip holds.
; A 64-bit installer for a 64-bit program; Wine without its 32-bit half runs it too.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Cartivo"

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

Section
    SetShellVarContext current
    ; A version installed before leaves no file of its own behind.
    RMDir /r "$INSTDIR"
    SetOutPath "$INSTDIR"
    File /r "${FILES}\*"
    WriteUninstaller "$INSTDIR\Desinstalar.exe"
    CreateShortcut "$SMPROGRAMS\Cartivo.lnk" "$INSTDIR\Cartivo.exe" "" "$INSTDIR\Cartivo.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Cartivo"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Cartivo developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Cartivo.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Desinstalar.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Desinstalar.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\Cartivo.lnk"
    ; The folder is always Cartivo's own: the installer offers no other.
    RMDir /r "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
