#!/usr/bin/env bash
# The program on a web page.
#
#   scripts/web.sh            builds the site into build-web/site/ and serves it on
#                             http://localhost:8080/ to this machine, until Ctrl+C
#   scripts/web.sh build      builds the site and stops
#   scripts/web.sh measure    builds it and measures it in headless Chromium: the transfer size,
#                             the time to the first possible click, a calculation's cost
#
# The site is static: any web server can serve build-web/site/ as it is.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

command=${1:-serve}
case "$command" in
    build|serve|measure) ;;
    *) echo "Usage: scripts/web.sh [build|measure]" >&2; exit 2 ;;
esac

ensure_packages "${web_packages[@]}"
ensure_node
build_web
echo "The site is in $web_site_dir"
case "$command" in
    build) ;;
    serve) exec node "$project_root/web/serve.mjs" "$web_site_dir" 8080 ;;
    measure)
        ensure_packages "${web_test_packages[@]}"
        install_web_test_packages
        OPERATOR_RELIABILITY_SITE="$web_site_dir" node "$project_root/tests/web/measure.mjs" ;;
esac
