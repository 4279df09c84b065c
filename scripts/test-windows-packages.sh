#!/usr/bin/env bash
# Tests the two Windows downloads of a build folder under Wine, in one scratch prefix with an X server of
# its own (the settings of scripts/wine-run.sh): the installer silently per machine, per user and over an
# older version, each time the files, the Start-menu link, the Apps & Features entry and the program
# started from the link with its help, then the uninstaller, after which nothing of ours is left; the
# zip, unpacked, whose program starts in its folder and finds its help there (and not without it); and
# the installer gone through page by page, whose last page starts the program through Explorer.
#
#   scripts/test-windows-packages.sh build/windows
#
# Needs the downloads (make windows-package) and build/windows/varnholt_package_check.exe.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib-wine.sh"
build="$(cd "$1" && pwd)"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
settings="$build/packaging/windows/settings.nsh"
publisher="$(sed -n 's/^ *!define PUBLISHER "\(.*\)"$/\1/p' "$settings")"
files="$build/packaging/windows/varnholt-$version-win64"
setup="$build/varnholt-$version-win64-setup.exe"
zip="$build/varnholt-$version-win64.zip"
checker="$build/varnholt_package_check.exe"
for file in "$setup" "$zip" "$checker" "$files/varnholt.exe"; do
  [ -f "$file" ] || { echo "missing: $file (make windows-package)" >&2; exit 2; }
done

root="$(mktemp -d "${TMPDIR:-/tmp}/varnholt-packages-XXXXXX")"
wine_settings "$root/prefix"
xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1 || true
  rm -rf "$root"
}
trap cleanup EXIT

start_xvfb "$root/xvfb.log" || { echo "no X display could be started" >&2; exit 2; }

# Failures are counted in a file: some are found inside a command substitution.
fail() { echo "FAIL: $*"; echo "$*" >>"$root/failures"; }
pass() { echo "ok: $*"; }
expect() {   # expect WHAT ACTUAL EXPECTED
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: '$2', expected '$3'"; fi
}

# One Windows program; returns when it and every program it started have ended (the uninstaller goes on
# in a copy of itself).
run() {
  local status=0
  timeout 60 wine "$@" </dev/null >"$root/out" 2>>"$root/wine.log" || status=$?
  if ! timeout 60 wineserver -w; then
    fail "still running after a minute: $*" >&2
    wineserver -k || true
  fi
  tr -d '\r' <"$root/out"
  return "$status"
}
help_shown() {   # help_shown WHAT FOLDER OUTPUT: the program handed KORVEX.html of FOLDER to a viewer
  expect "$1: its help" "$(field help "$3")" "opened"
  [ -z "$(field message "$3")" ] || echo "  the program said: $(field message "$3")"
  case "$(field started "$3")" in
    *"$2\\KORVEX.html"*) pass "$1: the viewer got $2\\KORVEX.html" ;;
    *) fail "$1: the viewer got '$(field started "$3")'" ;;
  esac
}
unix_path() { wine winepath -u "$1" 2>/dev/null | tr -d '\r'; }
field() { sed -n "s/^$1=//p" <<<"$2"; }
no_slash() { local path="$1"; echo "${path%\\}"; }

# What the prefix holds: its files, the machine's Software keys and the user's keys, without the times
# Wine stamps on keys (the machine's System keys are Wine's own, its devices renewed on every start).
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . | grep -v '^\./users/[^/]*/Temp/~nsu[0-9]*\.tmp$' | LC_ALL=C sort)
  for hive in system.reg user.reg; do
    awk -v hive="$hive" '
      /^\[/ { keep = hive == "user.reg" || index($0, "[Software\\\\") == 1; sub(/\] [0-9]+$/, "]") }
      /^#time=/ { next }
      keep { print hive ": " $0 }' "$WINEPREFIX/$hive"
  done
}
snapshot_unchanged() {   # snapshot_unchanged WHAT
  snapshot >"$root/after"
  if diff -u "$root/before" "$root/after" >"$root/diff"; then
    pass "$1 leaves nothing behind"
  else
    fail "$1 leaves behind:"
    grep '^[-+][^-+]' "$root/diff" | head -40
  fi
}

reg_value() {   # reg_value KEY NAME
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

# check_installation MODE FOLDER KEY LINK VERSION: files, link, registry entry, and the program started
# from the link in the Documents folder, with its help.
check_installation() {
  local mode="$1" folder="$2" key="$3" link="$4" expected_version="$5"
  local unix_folder listing output documents
  unix_folder="$(unix_path "$folder")"
  listing="$(cd "$unix_folder" 2>/dev/null && ls -1 | LC_ALL=C sort | tr '\n' ' ')"
  expect "$mode: the files in $folder" "$listing" "KORVEX.html LICENSE.txt uninstall.exe varnholt.exe "
  for name in varnholt.exe KORVEX.html LICENSE.txt; do
    cmp -s "$files/$name" "$unix_folder/$name" && pass "$mode: $name as built" || fail "$mode: $name differs"
  done

  output="$(run "$checker" link "$link")" || true
  documents="$(field documents "$output")"
  [ -n "$documents" ] || fail "$mode: no Documents folder ($output)"
  expect "$mode: link target" "$(field target "$output")" "$folder\\varnholt.exe"
  expect "$mode: link arguments" "$(field arguments "$output")" ""
  expect "$mode: link working folder" "$(field workdir_expanded "$output")" "$documents"
  expect "$mode: link icon" "$(field icon "$output")" "$folder\\varnholt.exe,0"

  expect "$mode: DisplayName" "$(reg_value "$key" DisplayName)" "Varnholt"
  expect "$mode: DisplayVersion" "$(reg_value "$key" DisplayVersion)" "$expected_version"
  expect "$mode: Publisher" "$(reg_value "$key" Publisher)" "$publisher"
  expect "$mode: DisplayIcon" "$(reg_value "$key" DisplayIcon)" "$folder\\varnholt.exe,0"
  expect "$mode: InstallLocation" "$(reg_value "$key" InstallLocation)" "$folder"
  expect "$mode: UninstallString" "$(reg_value "$key" UninstallString)" "\"$folder\\uninstall.exe\""
  expect "$mode: QuietUninstallString" "$(reg_value "$key" QuietUninstallString)" "\"$folder\\uninstall.exe\" /S"

  output="$(run "$checker" start "$link" help)" || true
  expect "$mode: main window from the link" "$(field window "$output")" "found"
  expect "$mode: the program started" "$(field program "$output")" "$folder\\varnholt.exe"
  expect "$mode: its current folder" "$(no_slash "$(field cwd "$output")")" "$documents"
  help_shown "$mode" "$folder" "$output"
}

# The uninstaller runs from a copy in Temp, which Windows deletes at the next start: so does wineboot -r
# (the empty folder of that copy stays in Temp, and the snapshot passes over it).
uninstall() {   # uninstall MODE FOLDER
  run "$(unix_path "$2")/uninstall.exe" /S >/dev/null || fail "$1: the uninstaller failed"
  run wineboot -r >/dev/null
  snapshot_unchanged "$1: the uninstaller"
}

start_seconds=$SECONDS
wine_new_prefix "$root/wine.log"
wineserver -w
# The checker itself lives in the prefix from the start, so that the snapshot holds it.
checker_file="$checker"
cp "$checker_file" "$WINEPREFIX/drive_c/varnholt_package_check.exe"
checker='C:\varnholt_package_check.exe'
mkdir "$WINEPREFIX/drive_c/Spiele"   # a folder of the user's, to install into and unpack in
# A viewer for .html, as every Windows has one (this prefix has no browser): Notepad, whose command line
# the checker reports.
wine reg add 'HKCR\.html' /ve /d htmlfile /f </dev/null >>"$root/wine.log" 2>&1
wine reg add 'HKCR\htmlfile\shell\open\command' /ve /d '"C:\windows\notepad.exe" "%1"' /f \
  </dev/null >>"$root/wine.log" 2>&1
run cmd /c exit 0 >/dev/null
snapshot >"$root/before"
echo "prefix ready after $((SECONDS - start_seconds)) s"

machine_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnholt'
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnholt'
program_files='C:\Program Files\Varnholt'
machine_link='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Varnholt.lnk'

# The program file and the installer carry the same company, copyright and product in their details.
# Read again when a read gives nothing: on a busy machine Wine's first start of a program in a new prefix
# has been seen to end with no output at all.
details() {
  local names="" try
  for try in 1 2 3; do
    names="$(run "$checker" version "$(wine winepath -w "$1" 2>/dev/null | tr -d '\r')")" || true
    [ -n "$(field company "$names")" ] && break
    echo "  (the details of $(basename "$1") read nothing at try $try)" >&2
    sleep 2
  done
  printf '%s\n' "$names"
}
program_names="$(details "$files/varnholt.exe")"
setup_names="$(details "$setup")"
expect "details: the program's company" "$(field company "$program_names")" "$publisher"
expect "details: the program's copyright" "$(field copyright "$program_names")" "© $publisher, MIT-Lizenz"
expect "details: the program's product" "$(field product "$program_names")" "Varnholt"
for name in company copyright product; do
  expect "details: the installer's $name" "$(field "$name" "$setup_names")" "$(field "$name" "$program_names")"
done

# Per machine, the default of an administrator (as Wine's user is). While the program runs, the
# uninstaller removes nothing.
run "$setup" /S >/dev/null || fail "per machine: the installer failed"
check_installation "per machine" "$program_files" "$machine_key" "$machine_link" "$version"
output="$(run "$checker" start "$machine_link" then "$program_files\\uninstall.exe" /S)" || true
[ "$(field window "$output")" = found ] || fail "per machine: the program did not start to the uninstaller"
listing="$(cd "$(unix_path "$program_files")" && ls -1 | LC_ALL=C sort | tr '\n' ' ')"
expect "per machine: the uninstaller while the program runs keeps the files" "$listing" "KORVEX.html LICENSE.txt uninstall.exe varnholt.exe "
expect "per machine: the uninstaller while the program runs keeps the entry" "$(reg_value "$machine_key" DisplayVersion)" "$version"
uninstall "per machine" "$program_files"

# Per user.
user_programs="$(run cmd /c echo %LOCALAPPDATA%\\Programs\\Varnholt)"
user_link="$(run cmd /c echo %APPDATA%\\Microsoft\\Windows\\Start Menu\\Programs\\Varnholt.lnk)"
run "$setup" /S /CurrentUser >/dev/null || fail "per user: the installer failed"
check_installation "per user" "$user_programs" "$user_key" "$user_link" "$version"
[ -z "$(reg_value "$machine_key" DisplayName)" ] && pass "per user: no machine entry" || fail "per user: a machine entry"
uninstall "per user" "$user_programs"

# An older version in a folder of its own (its program a different file), replaced in place by this one.
mkdir -p "$root/old"
cp "$files"/* "$root/old/"
cp "$checker_file" "$root/old/varnholt.exe"
makensis -V1 -WX -INPUTCHARSET UTF8 -DSETTINGS="$settings" -DVERSION=1.0.1 -DFILES="$root/old" \
  -DOUTFILE="$root/old-setup.exe" "$here/../packaging/windows/varnholt.nsi" >/dev/null
run "$root/old-setup.exe" /S '/D=C:\Spiele\Varnholt' >/dev/null || fail "older version: the installer failed"
expect "older version: installed" "$(reg_value "$machine_key" DisplayVersion)" "1.0.1"
run "$setup" /S >/dev/null || fail "update: the installer failed"
check_installation "update" 'C:\Spiele\Varnholt' "$machine_key" "$machine_link" "$version"
[ -e "$(unix_path "$program_files")" ] && fail "update: a second copy in $program_files" || pass "update: one copy"
uninstall "update" 'C:\Spiele\Varnholt'

# The installer with its pages, as a user goes through them (per machine, an administrator's default):
# the last page offers "Varnholt starten", ticked, and "Fertig stellen" hands the Start-menu entry to
# Explorer, which opens it as the Start menu does: the program runs in the entry's working folder, the
# user's Documents folder. What Wine cannot show: on Windows, the Explorer the installer starts passes
# the entry to the user's running shell and ends, so the program gets the user's own rights, not the
# installer's elevation; Wine's Explorer opens the entry itself, as the installer's child, so the
# program runs with the installer's rights here (printed, not checked).
output="$(run "$checker" finish "$(wine winepath -w "$setup" 2>/dev/null | tr -d '\r')")" || true
expect "with its pages: the installer" "$(field setup "$output")" "0"
case "$(field last_page "$output")" in
  *"Varnholt starten"*"Fertigstellen"* | *"Fertigstellen"*"Varnholt starten"*) pass "with its pages: the last page offers Varnholt starten" ;;
  *) fail "with its pages: the last page '$(field last_page "$output")'" ;;
esac
expect "with its pages: Varnholt starten ticked" "$(field run_box "$output")" "checked"
expect "with its pages: what the last page started" "$(field started "$output")" \
  "\"C:\\windows\\explorer.exe\" \"$machine_link\""
expect "with its pages: the program started" "$(field program "$output")" "$program_files\\varnholt.exe"
expect "with its pages: its current folder" "$(no_slash "$(field cwd "$output")")" "$(field documents "$output")"
expect "with its pages: started by Explorer, not by the installer" "$(field parent "$output")" \
  "what the installer started"
echo "  (under Wine the program's token is '$(field elevation "$output")')"
check_installation "with its pages" "$program_files" "$machine_key" "$machine_link" "$version"
uninstall "with its pages" "$program_files"

# The zip: one folder with the program, its help, the licence and LIESMICH.txt; started like a double
# click, in its own folder.
unzip -q "$zip" -d "$WINEPREFIX/drive_c/Spiele"
listing="$(cd "$WINEPREFIX/drive_c/Spiele" && find . -type f | LC_ALL=C sort | tr '\n' ' ')"
expect "zip: the files" "$listing" "./varnholt-$version-win64/KORVEX.html ./varnholt-$version-win64/LICENSE.txt ./varnholt-$version-win64/LIESMICH.txt ./varnholt-$version-win64/varnholt.exe "
portable="C:\\Spiele\\varnholt-$version-win64"
output="$(run "$checker" start "$portable\\varnholt.exe" help)" || true
expect "zip: main window" "$(field window "$output")" "found"
expect "zip: its current folder" "$(no_slash "$(field cwd "$output")")" "$portable"
help_shown "zip" "$portable" "$output"
rm "$WINEPREFIX/drive_c/Spiele/varnholt-$version-win64/KORVEX.html"
output="$(run "$checker" start "$portable\\varnholt.exe" help)" || true
expect "zip without KORVEX.html: its help" "$(field help "$output")" "error"
case "$(field message "$output")" in
  *KORVEX.html*"nicht gefunden"*) pass "zip without KORVEX.html: the message names it" ;;
  *) fail "zip without KORVEX.html: message '$(field message "$output")'" ;;
esac

echo "$((SECONDS - start_seconds)) s in all"
if [ -s "$root/failures" ]; then
  echo "$(wc -l <"$root/failures") package checks failed"
  exit 1
fi
echo "all package checks passed"
