#!/usr/bin/env bash
# Checks the Windows program file as its users get it: it imports only DLLs that every Windows has (no
# C++ run time, GCC support or thread library beside it) and stays within 2 MB. Prints what it measured.
#   scripts/check-windows-exe.sh build/windows/varnholt.exe
set -euo pipefail
exe="${1:?usage: $0 PROGRAM.exe}"
limit=$((2 * 1024 * 1024))
objdump="${OBJDUMP:-x86_64-w64-mingw32-objdump}"

[ -f "$exe" ] || { echo "check-windows-exe: $exe is missing" >&2; exit 1; }
status=0
dlls="$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)"
[ -n "$dlls" ] || { echo "check-windows-exe: no import table in $exe" >&2; exit 1; }
system='^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|shlwapi|advapi32|ole32|oleaut32|uxtheme|msvcrt|ucrtbase|ntdll|bcrypt|ws2_32|api-ms-win-[a-z0-9-]+)\.dll$'
for dll in $dlls; do
  if [[ "$dll" =~ $system ]]; then
    echo "imports $dll"
  else
    echo "check-windows-exe: $exe imports $dll, which not every Windows has" >&2
    status=1
  fi
done

size=$(stat -c %s "$exe")
echo "size of $(basename "$exe"): $size bytes ($(( (size + 1023) / 1024 )) KiB; at most $limit)"
if [ "$size" -gt "$limit" ]; then
  echo "check-windows-exe: $exe is larger than 2 MB" >&2
  status=1
fi
exit "$status"
