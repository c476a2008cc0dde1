#!/usr/bin/env bash
# The program on a web page.
#
#   scripts/web.sh                  builds the site into build-web/site/ and serves it on
#                                   http://localhost:8080/ to this machine, until Ctrl+C
#   scripts/web.sh build            builds the site, and the program in one file,
#                                   build-web/operator-reliability.html, and stops
#   scripts/web.sh test [ENGINE…]   builds them and runs the browser tests in each ENGINE
#                                   (chromium, firefox, webkit; all three without one), with the
#                                   Linux driver of build/ (built too) for the reference rasters
#   scripts/web.sh measure [RUNS]   builds it and measures it in headless Chromium: the transfer
#                                   size, the time to the first possible click (RUNS loads, 20
#                                   without), a calculation's cost, a reload without the network,
#                                   kept in docs/figures/web.md
#
# The site is static: any web server can serve build-web/site/ as it is.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

command=${1:-serve}
case "$command" in
    build|serve|measure|test) ;;
    *) echo "Usage: scripts/web.sh [build|test [chromium|firefox|webkit]…|measure [RUNS]]" >&2; exit 2 ;;
esac
shift || true
if [ "$command" = test ]; then
    for engine in "$@"; do
        case " ${web_engines[*]} " in
            *" $engine "*) ;;
            *) echo "scripts/web.sh test: no engine $engine; the engines are ${web_engines[*]}" >&2; exit 2 ;;
        esac
    done
fi

ensure_packages "${web_packages[@]}"
ensure_node
build_web
echo "The site is in $web_site_dir, the program in one file is $web_dir/operator-reliability.html"
case "$command" in
    build) ;;
    serve) exec node "$project_root/web/serve.mjs" "$web_site_dir" 8080 ;;
    test)
        ensure_packages "${build_packages[@]}" "${window_packages[@]}" "${web_test_packages[@]}"
        ensure_locale "$window_locale"
        build_project
        install_web_test_packages
        run_web_tests "$@" ;;
    measure)
        ensure_packages "${web_test_packages[@]}"
        install_web_test_packages
        source "$project_root/scripts/figures.sh"
        OPERATOR_RELIABILITY_SITE="$web_site_dir" node "$project_root/tests/web/measure.mjs" "$@" |
            figures_write web "The web edition" "scripts/web.sh measure${*:+ $*}" ;;
esac
