#!/bin/sh
# Which folders include headers of which others, one line per arrow
# ("from -> to  count  files"), and a check of every arrow against the
# folders' roles, so that the layering stays as docs/architecture.md draws it.
#
#   core          app calculator presentation help console, in that order
#                 from the top: each may include only the ones below it
#                 that the map allows, and nothing outside the core (nor a
#                 host library's header)
#   shared        platform/shared: helpers the hosts share; the core and
#                 each other only
#   host          platform/<name>: the core, the shared helpers, itself;
#                 of the calculator only what it offers hosts (the screen
#                 reader's sentence), never its tables
#   replay tool   replay/: like a host
#   front end     frontend/: anything but the tests
#   tests         tests/, bench/, tools/: anything; nothing includes them
#
# A folder with sources and no role is an error, and so is a source at the
# top of platform/ (no host's), so that a new one gets a rule.
# Usage: tools/include-arrows.sh [ROOT]   (ROOT: the tree, default this one)
# Prints the arrows; exits 1 after listing every arrow that breaks a rule.
set -eu
root=${1:-"$(dirname "$0")/.."}
cd "$root" || exit 2

# Build trees inside the source (the presets' build*, Debian's obj-* and its
# staging under debian/) hold generated sources, which are nobody's layer.
find . \( -name .git -o -name node_modules -o -path './build*' -o -path './obj-*' \
  -o -path './debian' \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' \) -print |
  sed 's|^\./||' | LC_ALL=C sort | tr '\n' '\0' |
  xargs -0 -r grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' |
  LC_ALL=C awk '
  # The unit an arrow starts from or ends at: a top folder, or under
  # platform/ the host folder (a file at the top of platform/ is the unit
  # "platform", which has no role).
  function unit(path,   n, a) {
    n = split(path, a, "/")
    if (a[1] == "platform" && n > 2) return "platform/" a[2]
    if (n == 1) return "."
    return a[1]
  }
  function role(u) {
    if (u ~ /^(app|calculator|presentation|help|console)$/) return "core"
    if (u == "platform/shared") return "shared"
    if (u == "frontend") return "front end"
    if (u == "replay") return "replay tool"
    if (u ~ /^platform\/[^\/]+$/) return "host"
    if (u ~ /^(tests|bench|tools)$/) return "tests"
    return ""
  }
  function bad(why) {
    printf "include-arrows: %s:%s includes %s: %s\n", file, line, target, why > "/dev/stderr"
    failures++
  }
  BEGIN {
    # The core, top down: what each core folder may include.
    split("calculator presentation help console", x, " "); for (i in x) below["app", x[i]] = 1
    split("help console", x, " "); for (i in x) below["calculator", x[i]] = 1
    below["presentation", "console"] = 1
    below["help", "console"] = 1
    hostlib = "^(SDL|SDL2/|curses|ncurses|emscripten|png|zlib|X11/|termios|sys/|unistd)"
  }
  {
    # file:line:#include "target" (or <target>)
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    from = unit(file); fromRole = role(from)
    if (fromRole == "" && !(from in noRole)) {
      noRole[from] = 1
      printf "include-arrows: %s: folder %s has no role in the layering rules\n", file, from > "/dev/stderr"
      failures++
    }
    if (text ~ /</) {
      target = text; sub(/^[^<]*</, "", target); sub(/>.*/, "", target)
      if (fromRole == "core" && target ~ hostlib) bad("the core includes a host library header")
      next
    }
    target = text; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    # A name without a folder is one beside the including file.
    if (target !~ /\//) next
    to = unit(target); toRole = role(to)
    # Paths under another include folder (tests/support, generated sources).
    if (toRole == "") next
    if (from == to) next
    key = from " -> " to
    count[key]++
    if (!((key, file) in seen)) { seen[key, file] = 1; files[key] = files[key] " " file }

    if (toRole == "tests" && fromRole != "tests") bad("only the tests may include test code")
    else if (fromRole == "core") {
      if (toRole != "core") bad("the core includes a " toRole " header")
      else if (!((from, to) in below)) bad("runs back up the core (" from " may not include " to ")")
    } else if (fromRole == "shared") {
      if (toRole != "core" && toRole != "shared") bad("a shared helper includes a " toRole " header")
    } else if (fromRole == "host" || fromRole == "replay tool") {
      if (toRole == "front end") bad("runs back up to the front end")
      else if (toRole == "host" || toRole == "replay tool") bad("runs from one host into another")
    }
    if (fromRole == "host" || fromRole == "replay tool" || fromRole == "shared") {
      if (to == "calculator" && target != "calculator/field_announcement.h")
        bad("a host reads the calculator'"'"'s insides (only calculator/field_announcement.h is for hosts)")
    }
  }
  END {
    for (k in count) printf "%-44s %3d %s\n", k, count[k], files[k] | "LC_ALL=C sort"
    close("LC_ALL=C sort")
    if (failures) {
      printf "include-arrows: %d arrow(s) break the layering rules\n", failures > "/dev/stderr"
      exit 1
    }
  }'
