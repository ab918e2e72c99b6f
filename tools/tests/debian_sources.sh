#!/usr/bin/env bash
# The deb-src entries the ports add are made from the machine's own package
# sources: every enabled deb entry of the base release, one-line or deb822,
# keeps its mirror, keyring and components; other releases, disabled stanzas
# and existing deb-src entries give none.
set -u
. "$(cd "$(dirname "$0")/.." && pwd)/ports/debian-sources.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat >"$scratch/one.list" <<'LIST'
deb http://mirror.example/debian bookworm main contrib
deb [arch=amd64 signed-by=/k.gpg] http://m2.example/debian bookworm main
deb http://m3.example/debian bookworm-updates main
# deb http://commented.example/debian bookworm main
deb-src http://src.example/debian bookworm main
LIST
cat >"$scratch/two.sources" <<'SOURCES'
Types: deb deb-src
URIs: http://a.example/debian http://b.example/debian
Suites: bookworm bookworm-updates
Components: main non-free
Signed-By: /usr/share/keyrings/k.gpg

Types: deb
Enabled: no
URIs: http://disabled.example/debian
Suites: bookworm
Components: main

Types: deb
URIs: http://security.example/debian-security
Suites: bookworm-security
Components: main
SOURCES
expected='deb-src http://mirror.example/debian bookworm main contrib
deb-src [arch=amd64 signed-by=/k.gpg] http://m2.example/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/k.gpg] http://a.example/debian bookworm main non-free
deb-src [signed-by=/usr/share/keyrings/k.gpg] http://b.example/debian bookworm main non-free'
got=$(debian_source_lines bookworm "$scratch/one.list" "$scratch/missing.list" "$scratch/two.sources")
if [ "$got" != "$expected" ]; then
  echo "debian_sources: made" >&2
  echo "$got" >&2
  echo "debian_sources: where this was expected" >&2
  echo "$expected" >&2
  exit 1
fi
echo "debian_sources: the deb-src entries follow the machine's own package sources"
