#!/usr/bin/env bash
# Runs a command with the local web stand-in up: a throw-away CA made now, a
# server certificate for 127.0.0.1 signed by it (made by the stand-in), and
# plain HTTP and HTTPS servers on free ports. The command gets their addresses in
#   VANTRELIX_TEST_HTTP, VANTRELIX_TEST_HTTPS, VANTRELIX_TEST_REFUSED and
#   VANTRELIX_TEST_FTP (host:port)
# and the CA in VANTRELIX_TEST_CA (a Windows path to its DER file), which the
# test trusts inside its Wine prefix only. Nothing is left behind.
# Usage: with-web-servers.sh COMMAND [ARGS...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dir="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Vantrelix Test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -keyout "$dir/ca.key" -out "$dir/ca.pem" 2>/dev/null
openssl x509 -in "$dir/ca.pem" -outform der -out "$dir/ca.der"

/usr/bin/python3 "$here/web_stand_in.py" "$dir" </dev/null >"$dir/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do
  [ -f "$dir/ports" ] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  sleep 0.05
done
[ -f "$dir/ports" ] || { echo "the web stand-in did not start" >&2; exit 1; }
read -r http https refused ftp <"$dir/ports"
export VANTRELIX_TEST_HTTP="127.0.0.1:$http"
export VANTRELIX_TEST_HTTPS="127.0.0.1:$https"
export VANTRELIX_TEST_REFUSED="127.0.0.1:$refused"
export VANTRELIX_TEST_FTP="127.0.0.1:$ftp"
export VANTRELIX_TEST_CA="Z:${dir//\//\\}\\ca.der"
"$@"
