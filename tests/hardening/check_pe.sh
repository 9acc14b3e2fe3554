#!/usr/bin/env bash
# Reads the PE headers and resources of the Windows programs back: ASLR
# with 64-bit addresses (DYNAMIC_BASE, HIGH_ENTROPY_VA) and DEP (NX_COMPAT),
# no time stamp, the subsystem (GUI for nusteligon.exe, so a double click
# opens no console; console for the replay tool), imports from system DLLs
# only, the icon, the version information and the manifest (the screen's
# own pixels, UTF-8); the stack protector and the
# fortified C calls in the programs' own objects (the programs are stripped
# and static, so their symbols are gone) and their runtime linked in. Then
# the ZIP: its five entries, every one dated SOURCE_DATE_EPOCH.
#   check_pe.sh WINDOWS_DIR
set -uo pipefail
windows=$1
failures=0
fail() { echo "FAIL $1: $2"; failures=$((failures + 1)); }
for tool in x86_64-w64-mingw32-g++-win32 x86_64-w64-mingw32-objdump x86_64-w64-mingw32-nm wrestool unzip; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is missing (scripts/install-deps.sh test)"; exit 77; }
done
[ -f "$windows/nusteligon.exe" ] || { echo "FAIL: no $windows/nusteligon.exe (windows.build did not run)"; exit 1; }

# What Windows itself ships; anything else would have to lie beside the .exe.
system_dlls='^(ADVAPI32|CFGMGR32|COMCTL32|COMDLG32|GDI32|HID|IMM32|KERNEL32|msvcrt|ole32|OLEAUT32|SETUPAPI|SHELL32|USER32|VERSION|WINMM|WS2_32|dwmapi|uxtheme)\.dll$'
for program in nusteligon nusteligon-replay; do
  exe=$windows/$program.exe
  headers=$(x86_64-w64-mingw32-objdump -p "$exe")
  for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    grep -Eq "^[[:space:]]+$flag\$" <<<"$headers" || fail "$program" "no $flag"
  done
  grep -Eq '^Time/Date[[:space:]]+Thu Jan  1 00:00:00 1970$' <<<"$headers" ||
    fail "$program" "a time stamp in the PE header: $(grep '^Time/Date' <<<"$headers")"
  want=$([ "$program" = nusteligon ] && echo 'Windows GUI' || echo 'Windows CUI')
  grep -q "^Subsystem.*($want)" <<<"$headers" || fail "$program" "not of the subsystem $want"
  dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
  [ -n "$dlls" ] || fail "$program" "no imports read"
  others=$(grep -Eiv "$system_dlls" <<<"$dlls" | tr '\n' ' ')
  [ -z "$others" ] || fail "$program" "imports DLLs that are not Windows' own: $others"
  resources=$(wrestool -l "$exe" 2>&1)
  grep -q 'type=group_icon' <<<"$resources" || fail "$program" "no icon"
  grep -q 'type=version' <<<"$resources" || fail "$program" "no version information"
  manifest=$(wrestool -x --raw -t24 "$exe" 2>/dev/null)
  for text in 'PerMonitorV2' '>UTF-8</activeCodePage>' "name=\"NUSTELIGON.$program\""; do
    grep -Fq "$text" <<<"$manifest" || fail "$program" "the manifest lacks $text"
  done
  # Its strings are UTF-16, each name followed by its value, NUL-padded.
  version=$(wrestool -x --raw -t16 "$exe" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr '\0' '\n' | grep -v '^$')
  for pair in "ProductName=NUSTELIGON" "ProductVersion=1.0" "OriginalFilename=$program.exe" \
              "LegalCopyright=Copyright (c) 2026 The NUSTELIGON developers"; do
    awk -v name="${pair%%=*}" -v value="${pair#*=}" '
      substr($0, length($0) - length(name) + 1) == name {getline; if ($0 == value) found = 1}
      END {exit !found}' \
      <<<"$version" || fail "$program" "the version information lacks ${pair%%=*} \"${pair#*=}\""
  done
  grep -aq 'stack smashing detected' "$exe" || fail "$program" "the stack protector's runtime is not linked in"
  [ "$failures" -eq 0 ] && echo "ok $program.exe: $(grep -Eo 'HIGH_ENTROPY_VA|DYNAMIC_BASE|NX_COMPAT' <<<"$headers" | tr '\n' ' ')imports $(tr '\n' ' ' <<<"$dlls")"
done

# The objects of the programs' own code.
objects=$(find "$windows/CMakeFiles" "$windows/platform" "$windows/frontend" "$windows/replay" -name '*.obj' 2>/dev/null)
[ -n "$objects" ] || fail objects "no object files under $windows"
protected=0 fortified=0 count=0
for object in $objects; do
  count=$((count + 1))
  undefined=$(x86_64-w64-mingw32-nm -u "$object" 2>/dev/null)
  grep -q '__stack_chk_fail' <<<"$undefined" && protected=$((protected + 1))
  grep -Eq '__[a-z]+_chk$' <<<"$undefined" && fortified=$((fortified + 1))
done
[ "$protected" -gt 0 ] || fail objects "none of $count objects calls __stack_chk_fail"
[ "$fortified" -gt 0 ] || fail objects "none of $count objects calls a fortified C function (__*_chk)"
echo "objects: $count, $protected with the stack protector, $fortified with fortified calls"

zip_file=$windows/nusteligon-1.0-windows-x86_64.zip
listing=$(unzip -Z1 "$zip_file" 2>&1)
want=$'nusteligon/\nnusteligon/LEGGIMI.txt\nnusteligon/LICENSE.txt\nnusteligon/nusteligon-replay.exe\nnusteligon/nusteligon.exe'
[ "$listing" = "$want" ] || fail zip "entries: $(tr '\n' ' ' <<<"$listing")"
epoch=$(cat "$windows/windows/epoch" 2>/dev/null)
if [ -n "$epoch" ]; then
  # ZIP dates are local times in two-second steps, an odd second rounded up;
  # the build wrote them in UTC.
  date=$(TZ=UTC date -d "@$(((epoch + 1) / 2 * 2))" '+%Y%m%d.%H%M%S')
  dates=$(TZ=UTC unzip -Z -T "$zip_file" | awk '/^[-d]r/ {print $7}' | sort -u)
  [ "$dates" = "$date" ] || fail zip "entries dated $(tr '\n' ' ' <<<"$dates"), want $date"
fi
cmp -s <(unzip -p "$zip_file" nusteligon/nusteligon.exe) "$windows/nusteligon.exe" || fail zip "nusteligon.exe is not the built one"
unzip -p "$zip_file" nusteligon/LEGGIMI.txt | grep -q $'^Come avviarlo\r$' || fail zip "LEGGIMI.txt without Windows line ends"
exit $((failures > 0))
