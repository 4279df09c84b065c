; The Windows installer of Varnholt, a 64-bit program for 64-bit Windows: per machine into
; Program Files\Varnholt or, without administrator rights, for the current user only; a Start-menu entry
; that starts the program in the user's Documents folder, where it writes its data sheet waffe.txt; the
; entry in Apps & Features. packaging/windows/CMakeLists.txt builds it and writes SETTINGS (version,
; publisher, the folder of the files to install, the output file); each can be overridden with -D.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!ifndef SETTINGS
  !error "makensis -DSETTINGS=<build>/packaging/windows/settings.nsh varnholt.nsi (see CMakeLists.txt)"
!endif
!include "${SETTINGS}"

!define PRODUCT "Varnholt"
!define PROGRAM "varnholt.exe"
!define UNINSTALLER "uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; The files of an installation, besides the uninstaller; the uninstaller removes exactly these.
!macro VARNHOLT_FILES command
  ${command} "${PROGRAM}"
  ${command} "KORVEX.html"
  ${command} "LICENSE.txt"
!macroend

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ManifestDPIAware true
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "© ${PUBLISHER}, MIT-Lizenz"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} - Installation"

; ------------------------------------------------------------------------------------------------------
; Per machine or per user. An administrator is asked (per machine is preselected); a user without
; administrator rights installs for themselves. /AllUsers and /CurrentUser choose on the command line. An
; installed version is found through its Apps & Features entry and is replaced in its folder, in its mode.
; ------------------------------------------------------------------------------------------------------
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_NOUNINSTALL   ; the uninstaller takes its mode from its own folder (un.onInit)
!define MULTIUSER_INIT_TEXT_ADMINREQUIRED "Für die Installation von ${PRODUCT} sind Administratorrechte nötig."
!define MULTIUSER_INIT_TEXT_POWERREQUIRED "${MULTIUSER_INIT_TEXT_ADMINREQUIRED}"
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "Für eine Installation für alle Benutzer sind Administratorrechte nötig."
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE_PAGE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "${PRODUCT} starten"
!define MUI_FINISHPAGE_RUN_FUNCTION StartFromFinishPage
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "German"

Function .onInit
  SetRegView 64
  StrCpy $0 $INSTDIR   ; a folder given with /D=, which the install mode would overwrite
  !insertmacro MULTIUSER_INIT
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

; "Varnholt starten" on the last page starts the program as its Start-menu entry does: Explorer, the
; user's own shell, opens the entry, so the program runs in the user's Documents folder and with the
; user's rights, not as a child of the installer, which runs with administrator rights when it installs
; for all users.
Function StartFromFinishPage
  Exec '"$WINDIR\explorer.exe" "${SHORTCUT}"'
FunctionEnd

Section "${PRODUCT}" SectionProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  !macro VARNHOLT_INSTALL_FILE name
    File "${FILES}/${name}"
  !macroend
  !insertmacro VARNHOLT_FILES "!insertmacro VARNHOLT_INSTALL_FILE"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; The program writes waffe.txt into its current folder: the Start-menu entry starts it in the user's
  ; Documents folder, never in the program's folder, where a user may not write. A shortcut for all
  ; users names each user's own folder through the environment, which Windows expands at the start.
  ${If} $MultiUser.InstallMode == "AllUsers"
    StrCpy $OUTDIR "%USERPROFILE%\Documents"
  ${Else}
    StrCpy $OUTDIR "$DOCUMENTS"
  ${EndIf}
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0 SW_SHOWNORMAL "" \
    "Feuerwaffen für Rollenspiel-Runden entwerfen"
  SetOutPath "$INSTDIR"

  ; Apps & Features, in the machine's or the user's registry as the install mode chose (SHCTX).
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM},0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

; ------------------------------------------------------------------------------------------------------
; The uninstaller removes what the installer wrote and nothing else: its files, the folder when it is then
; empty (a data sheet written there stays, with the folder), the Start-menu entry and the registry entry.
; ------------------------------------------------------------------------------------------------------
Var perMachine

Function un.onInit
  SetRegView 64
  StrCpy $perMachine 0
  ; Per machine when the machine's entry names this uninstaller's folder, else per user.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    UserInfo::GetAccountType
    Pop $1
    ${If} $1 != "Admin"
      MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} ist für alle Benutzer installiert: zum Entfernen sind Administratorrechte nötig." /SD IDOK
      SetErrorLevel 740   ; ERROR_ELEVATION_REQUIRED
      Quit
    ${EndIf}
    SetShellVarContext all
    StrCpy $perMachine 1
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ; A running program cannot be deleted: then nothing is removed, and the entry stays to try again.
  ClearErrors
  Delete "$INSTDIR\${PROGRAM}"
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} läuft noch. Bitte beenden Sie das Programm und entfernen Sie es dann erneut." /SD IDOK
    SetErrorLevel 5   ; ERROR_ACCESS_DENIED
    Quit
  ${EndIf}
  !macro VARNHOLT_DELETE_FILE name
    Delete "$INSTDIR\${name}"
  !macroend
  !insertmacro VARNHOLT_FILES "!insertmacro VARNHOLT_DELETE_FILE"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  ; Only the entry of this installation: a per-user one in another folder stays.
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${EndIf}
  ; A per-user installation may have been the first of the user: the folder of the user's programs and
  ; the user's Apps & Features key, when they are now empty, go with it.
  ${If} $perMachine == 0
    GetKnownFolderPath $1 {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB}   ; FOLDERID_UserProgramFiles
    StrCmp $1 "" 0 +2
    StrCpy $1 "$LOCALAPPDATA\Programs"                               ; as MultiUser.nsh chose it
    ${If} $INSTDIR == "$1\${PRODUCT}"
      RMDir "$1"
    ${EndIf}
    DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  ${EndIf}
SectionEnd
