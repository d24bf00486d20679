#!/usr/bin/env bash
# A PostgreSQL cluster of the tests' own in a temporary folder, reached only through its Unix
# socket in that folder (no TCP port, so runs side by side never meet), run as the "postgres"
# user with Debian's initdb and pg_ctl.
#   start: prints the folder, then the database URL the server's tests take
#          (TOVU_TEST_POSTGRES_URL);
#   stop FOLDER: stops that cluster and removes its folder.
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
as_postgres() { if [[ $(id -un) == postgres ]]; then "$@"; else runuser -u postgres -- "$@"; fi; }

case ${1:-} in
start)
  dir=$(mktemp -d /tmp/tovu-pg-XXXXXX)
  chown postgres "$dir"
  as_postgres "$bin/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 >/dev/null
  as_postgres "$bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w -o "-k $dir -c listen_addresses= -p 5432" start >/dev/null
  echo "$dir"
  echo "postgresql:///postgres?host=$dir&port=5432&user=postgres"
  ;;
stop)
  dir=$2
  [[ $dir == /tmp/tovu-pg-* ]] || { echo "not a cluster folder of ours: $dir" >&2; exit 1; }
  as_postgres "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
  rm -rf "$dir"
  ;;
*)
  echo "Usage: $0 start | stop FOLDER" >&2
  exit 2
  ;;
esac
