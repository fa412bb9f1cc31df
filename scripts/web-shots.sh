#!/usr/bin/env bash
# Screenshots of the grid with page titles, favicons and verdicts that came
# from the local web stand-in, light and dark, into shots-web/ (or FOLDER).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
exec bash "$root/tests/servers/with-web-servers.sh" \
  bash "$root/scripts/run-shot-program.sh" vantrelix_web_shots "${1:-$root/shots-web}"
