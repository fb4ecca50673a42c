#!/usr/bin/env bash
# Builds the browser version and serves build-web/site on 127.0.0.1, on a free port, until
# interrupted. PAGEDIT_WEB_PORT chooses the port instead.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build_web.sh
port=${PAGEDIT_WEB_PORT:-$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')}
echo "pagedit in the browser: http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
