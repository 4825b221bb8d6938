; The Windows installer of ORSA Configurator, built by scripts/windows-package:
;   makensis -DVERSION=2.1.0 -DSTAGE=<folder to install> -DOUTFILE=<installer.exe> installer.nsi
; A per-user installation: no administrator rights, the folder under the user's local programs,
; the Start-menu entry and the uninstaller entry in the user's own part of the registry. The
; uninstaller removes what was installed and leaves what the programs wrote (Form.ini, OrsaLOG.txt,
; the data logs) where the user can still find it.
; A 64-bit installer for the 64-bit programs (and Wine without its 32-bit part runs it).
Target amd64-unicode
!include MUI2.nsh

!define PRODUCT "ORSA Configurator"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\OrsaConfigurator"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "Software\VELMAR\OrsaConfigurator" "InstallDir"
SetCompressor /SOLID lzma

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "English"

Section "Install"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcut starts the program in its folder, where Form.ini and OrsaLOG.txt are kept.
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\orsa-configurator.exe" "" "$INSTDIR\orsa-configurator.exe" 0
  WriteRegStr HKCU "Software\VELMAR\OrsaConfigurator" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "VELMAR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orsa-configurator.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\*.exe"
  Delete "$INSTDIR\*.dll"
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\imageformats"
  RMDir /r "$INSTDIR\lang"
  RMDir /r "$INSTDIR\icons"
  RMDir /r "$INSTDIR\docs"
  ; Only when nothing the programs wrote is left in it.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\VELMAR\OrsaConfigurator"
SectionEnd
