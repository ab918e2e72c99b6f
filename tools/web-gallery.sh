#!/usr/bin/env bash
# tools/web-gallery.sh (./run --web): builds the browser versions of the
# gallery's programs and examples (web/gallery.json) into build-web/web and
# serves the gallery on 127.0.0.1, printing its address once it listens.
# ATELIER_WEB_PORT chooses the port, 1 to 65535 (default 8000); any other
# value ends it with exit code 2 before anything is built.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${ATELIER_WEB_PORT:-8000}
if ! [[ $port =~ ^[1-9][0-9]{0,4}$ ]] || [ "$port" -gt 65535 ]; then
  printf './run --web: ATELIER_WEB_PORT=%q: expected a port number from 1 to 65535\n' "$port" >&2
  exit 2
fi
. tools/ports/web-deps.sh
web_deps_packages
web_build build-web
exec python3 tools/web-serve.py build-web/web "$port"
