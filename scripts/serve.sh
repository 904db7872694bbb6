#!/usr/bin/env bash
# Installs what is missing, builds whiskerpop-server and runs it on the address the
# game's shipped settings use (http://127.0.0.1:8787), over a private Redis of its own:
# its own folder (build/serve), config and Unix socket, never the machine's Redis service.
# Scores are written to Redis's append-only file with an fsync before they are acknowledged.
#
#   scripts/serve.sh            in the foreground; Ctrl-C stops both
#   scripts/serve.sh --detach   in the background; scripts/serve.sh --stop stops them
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dir=${WP_SERVE_DIR:-$root/build/serve}
mode=${1:-}

# The server first, so nothing is acknowledged after Redis has gone; each is
# waited for (a server lets its open connections finish first).
stop_all() {
  for name in server redis; do
    if [ -f "$dir/$name.pid" ]; then
      pid=$(cat "$dir/$name.pid")
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
      done
      rm -f "$dir/$name.pid"
    fi
  done
}
if [ "$mode" = --stop ]; then
  stop_all
  exit 0
fi

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target whiskerpop-server
server=$root/build/release/server/whiskerpop-server

mkdir -p "$dir"
chmod 700 "$dir"
stop_all
cat >"$dir/redis.conf" <<CONF
port 0
unixsocket $dir/redis.sock
unixsocketperm 700
dir $dir
appendonly yes
appendfsync always
save ""
daemonize no
logfile $dir/redis.log
CONF
redis-server "$dir/redis.conf" </dev/null >/dev/null 2>&1 &
echo $! >"$dir/redis.pid"
for _ in $(seq 100); do
  redis-cli -s "$dir/redis.sock" ping >/dev/null 2>&1 && break
  sleep 0.05
done

# The configuration key from the game's settings, readable by this user only.
(umask 077 && sed -n 's/.*"config_key": *"\([^"]*\)".*/\1/p' assets/settings.json >"$dir/key")
flags=(--settings server/settings.json --redis "unix:$dir/redis.sock" --key-file "$dir/key")
"$server" "${flags[@]}" load-config server/config

if [ "$mode" = --detach ]; then
  "$server" "${flags[@]}" </dev/null >>"$dir/server.log" 2>&1 &
  echo $! >"$dir/server.pid"
  for _ in $(seq 100); do
    curl -fs http://127.0.0.1:8787/healthz >/dev/null 2>&1 && break
    sleep 0.05
  done
  echo "serving on http://127.0.0.1:8787 (log: $dir/server.log); stop with scripts/serve.sh --stop"
  exit 0
fi
trap stop_all EXIT
echo "serving on http://127.0.0.1:8787; Ctrl-C stops"
"$server" "${flags[@]}"
