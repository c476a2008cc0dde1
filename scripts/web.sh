#!/usr/bin/env bash
# The program on a web page.
#
#   scripts/web.sh          builds the site into build-web/site/ and serves it on
#                           http://localhost:8080/ to this machine, until Ctrl+C
#   scripts/web.sh build    builds the site and stops
#
# The site is static: any web server can serve build-web/site/ as it is.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

command=${1:-serve}
case "$command" in
    build|serve) ;;
    *) echo "Usage: scripts/web.sh [build]" >&2; exit 2 ;;
esac

ensure_packages "${web_packages[@]}"
ensure_node
build_web
echo "The site is in $web_site_dir"
[ "$command" = build ] && exit 0
exec node "$project_root/web/serve.mjs" "$web_site_dir" 8080
