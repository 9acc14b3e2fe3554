#!/bin/sh
# Which core folders include headers of which others: one line per arrow,
# "from -> to  count  files". Keeps the layering visible; run from anywhere.
cd "$(dirname "$0")/.." || exit 1
for dir in app calculator presentation help console; do
  grep -H '^#include "' "$dir"/*.h "$dir"/*.cpp 2>/dev/null |
    sed -n 's|^\([^/]*\)/\([^:]*\):#include "\([^/]*\)/.*|\1 \3 \1/\2|p'
done | awk '$1 != $2 { key = $1 " -> " $2; n[key]++; if (!(key SUBSEP $3 in seen)) { seen[key, $3] = 1; f[key] = f[key] " " $3 } }
  END { for (k in n) printf "%-26s %3d %s\n", k, n[k], f[k] }' | sort
