#!/usr/bin/env bash
# Start-up with 100,000 URLs without titles while their titles and icons
# download from the local web stand-in; the program's threads, the longest
# wait of a message at the window and the requests per host. Arguments go to
# the program: [URLS] [HOSTS] [SECONDS] [--after-chromium-import].
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VANTRELIX_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" --target vantrelix_web_bench
scratch="$(mktemp -d "${TMPDIR:-/tmp}/vantrelix-bench.XXXXXX")"
XVFB_PID=""
cleanup() {
  [ -n "${WINEPREFIX:-}" ] && /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
source "$root/scripts/wine-env.sh" "$scratch"
/usr/lib/wine/wineserver -p
"$WINE" wineboot >/dev/null 2>&1 </dev/null || true
bash "$root/tests/servers/with-web-servers.sh" "$WINE" "$build/bench/vantrelix_web_bench.exe" "$@" </dev/null
