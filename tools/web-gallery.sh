#!/usr/bin/env bash
# tools/web-gallery.sh (./run --web): builds the browser versions of the
# gallery's programs and examples (web/gallery.json) into build-web/web and
# serves the gallery on 127.0.0.1, printing its address. ATELIER_WEB_PORT
# chooses the port (default 8000).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/ports/web-deps.sh
web_deps_packages
web_build build-web
port=${ATELIER_WEB_PORT:-8000}
echo "The gallery: http://127.0.0.1:$port/ (Ctrl+C stops the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory build-web/web "$port"
