#!/usr/bin/env bash
# Copy-to-committed time of a capture, measured from outside on the real exe:
# another X program (xclip) copies an address, and the clock stops when the
# database file holds its row. Each catalogue size is measured in a fresh
# copy of the exe beside the empty catalogue, in one run.
#   bench/capture-e2e.sh [SIZES] [CAPTURES]   e.g. bench/capture-e2e.sh 0,100000 6
# VANTRELIX_EXE=path measures that exe instead of building one (for a
# before/after comparison against a copy of an earlier build).
# The first capture after start-up is reported apart from the later ones.
# Beside the captures: how long the window took to show from the launch,
# the process's resident size once start-up's idle work is over (2 s after
# the window showed) and again 5 s after (the start-up's favicon requests, one
# per host, have ended by then and their workers with them), and how long
# closing took (it saves the whole catalogue) until the process was gone.
# The web services point at a local port where nothing listens: no request
# leaves the machine, and each fails at once, much as an answered one ends
# soon. (Without a network each waits seconds for its name lookup, and at
# 100,000 URLs the eight workers would stay busy for minutes, about a
# megabyte each under Wine.)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VANTRELIX_BUILD_DIR:-$root/build}"
sizes="${1:-0,100000}"
captures="${2:-6}"
exe="${VANTRELIX_EXE:-}"
if [ -z "$exe" ]; then
  bash "$root/scripts/build.sh" --target Vantrelix >/dev/null
  exe="$build/bin/Vantrelix.exe"
fi
scratch="$(mktemp -d "${TMPDIR:-/tmp}/vantrelix-capture.XXXXXX")"
XVFB_PID=""
cleanup() {
  pkill -f "$scratch" 2>/dev/null || true
  [ -n "${WINEPREFIX:-}" ] && /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
source "$root/scripts/wine-env.sh" "$scratch"
/usr/lib/wine/wineserver -p
"$WINE" wineboot >/dev/null 2>&1 </dev/null || true

now_ms() { date +%s%3N; }
window_up() { xdotool search --name "^Vantrelix v1.3.5 - .*$1" >/dev/null 2>&1; }

# A catalogue a heavy user has: 50 groups, titles, a tag on every tenth URL,
# verdicts, a few pins and reminders. The exe makes the schema first.
make_catalogue() {  # FOLDER SIZE
  local db="$1/Vantrelix.db"
  (cd "$1" && "$WINE" Vantrelix.exe >/dev/null 2>&1 &)
  for _ in $(seq 1 300); do [ -s "$db" ] && window_up "$(basename "$1")" && break; sleep 0.1; done
  "$WINE" taskkill /im Vantrelix.exe >/dev/null 2>&1 || true
  # The rows go in only once that run has ended: its closing save, finding
  # the file written by another program, would make it equal to its own
  # empty catalogue again. Under Wine the process is found by the exe's name,
  # not by its folder.
  local gone=""
  for _ in $(seq 1 600); do pgrep -x Vantrelix.exe >/dev/null || { gone=1; break; }; sleep 0.1; done
  [ -n "$gone" ] || { echo "size $2: the run that made the schema did not end" >&2; return 1; }
  [ "$2" -gt 0 ] || return 0
  sqlite3 -cmd '.timeout 30000' "$db" <<SQL
BEGIN;
WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 50)
INSERT INTO groups (name, sort_order) SELECT 'Group ' || n, n FROM g;
WITH RECURSIVE u(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM u WHERE n < $2 - 1)
INSERT INTO urls (group_id, url, title, created, sort_order, open_count, pinned, reminder_date)
SELECT (SELECT id FROM groups WHERE name = 'Group ' || (n % 50 + 1)),
       'https://site' || (n % 997) || '.example/articles/' || n || '/read',
       'Article number ' || n || ' about things worth keeping',
       '2026-01-01 10:00:00', n / 50, n % 7, n % 33 = 0,
       CASE WHEN n % 101 = 0 THEN '2027-01-01 09:00' END
FROM u;
INSERT INTO tags (name) VALUES ('research'), ('later');
INSERT INTO url_tags (url_id, tag_id) SELECT id, 1 + id % 2 FROM urls WHERE id % 10 = 0;
COMMIT;
SQL
}

# Points the favicon and update services of the catalogue's settings at a
# local port where nothing listens.
local_services() {  # INI
  local ini="$1" text
  text="$(iconv -f UTF-16 -t UTF-8 "$ini" | tr -d '\r' |
    sed -e 's/^FaviconService=.*/FaviconService=127.0.0.1:9/' -e 's/^UpdateService=.*/UpdateService=127.0.0.1:9/')"
  grep -q '^FaviconService=127.0.0.1:9$' <<<"$text" || { echo "no FaviconService in $ini" >&2; return 1; }
  printf '%s\n' "$text" | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16 >"$ini"
}

stored() {  # DB URL
  [ "$(sqlite3 -cmd '.timeout 50' "$1" "SELECT count(*) FROM urls WHERE url = '$2';" 2>/dev/null)" = "1" ]
}

measure() {  # SIZE
  local folder="$scratch/size-$1" db
  mkdir -p "$folder"
  cp "$exe" "$folder/Vantrelix.exe"
  make_catalogue "$folder" "$1"
  db="$folder/Vantrelix.db"
  local held; held=$(sqlite3 -cmd '.timeout 30000' "$db" "SELECT count(*) FROM urls;")
  [ "$held" = "$1" ] || { echo "size $1: the catalogue holds $held URLs" >&2; return 1; }
  local_services "$folder/Vantrelix.ini"
  # The window of the run that made the catalogue may still be closing.
  for _ in $(seq 1 300); do window_up "size-$1" || break; sleep 0.05; done
  local launched; launched=$(now_ms)
  (cd "$folder" && "$WINE" Vantrelix.exe >/dev/null 2>&1 &)
  for _ in $(seq 1 6000); do window_up "size-$1" && break; sleep 0.02; done
  local visible=$(($(now_ms) - launched))
  sleep 2  # the start-up's idle work (column widths, row texts) is over
  # Resident size of the program's process (Wine names it after the exe).
  local rss; rss=$(ps -C Vantrelix.exe -o rss= 2>/dev/null | sort -n | tail -n 1)
  rss=$(( ${rss:-0} / 1024 ))
  sleep 3
  local rssLater; rssLater=$(ps -C Vantrelix.exe -o rss= 2>/dev/null | sort -n | tail -n 1)
  rssLater=$(( ${rssLater:-0} / 1024 ))
  local times=()
  for n in $(seq 1 "$captures"); do
    local url="https://captured-$n.example/page"
    local start; start=$(now_ms)
    printf '%s' "$url" | xclip -selection clipboard -i >/dev/null 2>&1
    local done=""
    for _ in $(seq 1 3000); do stored "$db" "$url" && { done=$(now_ms); break; }; sleep 0.005; done
    if [ -z "$done" ]; then
      # What the program and the file were doing, for the report.
      local alive=no rows
      pgrep -x Vantrelix.exe >/dev/null && alive=yes
      rows=$(sqlite3 -cmd '.timeout 2000' "$db" "SELECT count(*) FROM urls;" 2>&1 | tail -n 1)
      echo "size $1: capture $n was not committed (program running: $alive; rows in the file: $rows)" >&2
      times+=("-")
      continue
    fi
    times+=($((done - start)))
    sleep 0.5
  done
  # Closing saves the whole catalogue; the clock stops when the process is gone.
  local closing; closing=$(now_ms)
  "$WINE" taskkill /im Vantrelix.exe >/dev/null 2>&1 || true
  for _ in $(seq 1 3000); do pgrep -x Vantrelix.exe >/dev/null || break; sleep 0.02; done
  closing=$(($(now_ms) - closing))
  for _ in $(seq 1 300); do pgrep -f "$folder" >/dev/null || break; sleep 0.1; done
  local later=("${times[@]:1}")
  local sorted; sorted=$(printf '%s\n' "${later[@]}" | grep -v -- - | sort -n)
  local median; median=$(awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print "-"}' <<<"$sorted")
  local slowest; slowest=$(tail -n 1 <<<"$sorted")
  printf '| %9s | %14s | %13s | %14s | %14s | %13s | %13s | %10s |\n' "$1" "${times[0]}" "$median" \
    "${slowest:--}" "$visible" "$rss" "$rssLater" "$closing"
}

echo "Copy-to-committed in ms ($(date -u +%Y-%m-%d), $captures captures each, polled every 5 ms):"
printf '| %9s | %14s | %13s | %14s | %14s | %13s | %13s | %10s |\n' "URLs" "first capture" "later median" \
  "later slowest" "window shown" "resident MB" "after 5 s MB" "closing"
printf '|%s|%s|%s|%s|%s|%s|%s|%s|\n' "----------:" "---------------:" "--------------:" "---------------:" \
  "---------------:" "--------------:" "--------------:" "-----------:"
IFS=, read -r -a size_list <<<"$sizes"
for size in "${size_list[@]}"; do measure "$size"; done
