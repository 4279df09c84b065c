#!/usr/bin/env bash
# Prefix set-up for scripts/test-windows-e2e.sh (run by scripts/wine-run.sh with WINEPREFIX set): the
# recorder E2E_RECORDER becomes the editor and the .html viewer of this prefix only (Wine reads file associations from HKEY_CLASSES_ROOT, that is HKLM\Software\Classes, and not from the user's classes).
set -euo pipefail
windows="$WINEPREFIX/drive_c/windows"
cp "$E2E_RECORDER" "$windows/notepad.exe"
cp "$E2E_RECORDER" "$windows/system32/notepad.exe"
cp "$E2E_RECORDER" "$windows/html_recorder.exe"
{
  # Wine would run its own notepad for the name otherwise.
  wine reg add 'HKCU\Software\Wine\DllOverrides' /v notepad.exe /d native /f
  wine reg add 'HKLM\Software\Classes\.html' /ve /d VarnholtTestHtml /f
  wine reg add 'HKLM\Software\Classes\VarnholtTestHtml\shell\open\command' /ve \
    /d '"C:\windows\html_recorder.exe" "%1"' /f
} </dev/null >>"$WINEPREFIX/../setup.log" 2>&1
