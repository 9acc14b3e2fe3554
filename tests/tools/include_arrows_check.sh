#!/bin/sh
# The layering check: the tree passes it, and each rule it enforces catches
# its arrow (a small tree per case, one include in one file).
# Usage: include_arrows_check.sh WORK_DIR
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
check="$here/tools/include-arrows.sh"
work=${1:?usage: $0 WORK_DIR}
mkdir -p "$work" || exit 1
failed=0

if ! sh "$check" "$here" >/dev/null; then
  echo "FAIL: the tree breaks the layering rules:"
  sh "$check" "$here" 2>&1 >/dev/null | sed 's/^/  /'
  failed=1
fi

# expected result | including file | include line
while IFS='|' read -r want file include; do
  [ -z "$want" ] && continue
  case "$want" in \#*) continue ;; esac
  tree="$work/case"
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '%s\n' "$include" >"$tree/$file"
  if sh "$check" "$tree" >/dev/null 2>"$work/errors"; then got=pass; else got=fail; fi
  if [ "$got" != "$want" ]; then
    echo "FAIL: $file with $include: expected $want, got $got"
    sed 's/^/  /' "$work/errors"
    failed=1
  fi
done <<'CASES'
fail|console/text_screen.h|#include "calculator/work_screen.h"
fail|help/pager.cpp|#include "calculator/calculator_state.h"
fail|calculator/legend.cpp|#include "presentation/banner.h"
pass|app/program.cpp|#include "help/pager.h"
pass|calculator/main_loop.cpp|#include "help/pager.h"
fail|calculator/main_loop.cpp|#include "platform/sdl/sdl_host.h"
fail|console/beep.cpp|#include "platform/shared/pc/bell_tone.h"
fail|console/host.cpp|#include <SDL.h>
fail|console/clock.cpp|#include <sys/time.h>
fail|console/keys.cpp|#include "tests/support/run_script.h"
fail|platform/sdl/sdl_host.cpp|#include "frontend/options.h"
fail|platform/sdl/sdl_host.cpp|#include "platform/terminal/terminal_keys.h"
fail|platform/terminal/terminal_host.cpp|#include "replay/headless_host.h"
fail|replay/replay_main.cpp|#include "platform/sdl/sdl_host.h"
pass|platform/sdl/sdl_host.cpp|#include "platform/shared/pc/pc_keyboard.h"
pass|platform/shared/stdio_host.cpp|#include "platform/shared/host_options.h"
pass|platform/web/screen_text.h|#include "calculator/field_announcement.h"
fail|platform/web/screen_text.cpp|#include "calculator/calculator_state.h"
fail|replay/headless_host.cpp|#include "calculator/work_screen.h"
pass|platform/sdl/sdl_host.cpp|#include <SDL.h>
fail|platform/shared/system/ending_signals.cpp|#include "platform/terminal/terminal_host.h"
fail|platform/shared/stdio_host.cpp|#include "frontend/options.h"
fail|platform/shared/stdio_host.cpp|#include "platform/sdl/sdl_host.h"
fail|replay/replay_main.cpp|#include "frontend/options.h"
fail|platform/stray.cpp|#include "console/keys.h"
pass|frontend/host_select.cpp|#include "platform/sdl/sdl_host.h"
pass|replay/replay_main.cpp|#include "app/program.h"
pass|tests/replay/raw_capture_test.cpp|#include "replay/headless_host.h"
fail|gadgets/thing.cpp|#include "console/keys.h"
CASES

[ "$failed" -eq 0 ] && echo "include arrows: the tree and every rule's case pass"
exit "$failed"
