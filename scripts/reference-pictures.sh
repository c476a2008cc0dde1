#!/usr/bin/env bash
# Writes the reference pictures of the window as it opens, at 96 dpi, from what each backend's
# test shows now: tests/qt/window/main-window.png (Qt's offscreen platform),
# tests/win32/main-window.png (Win32 under Wine, Russian locale) and tests/web/main-window.png
# (the page in headless Chromium). Run it after a change that moves or adds a control on
# purpose, look at each picture, and commit them with the change.
#
# Usage: scripts/reference-pictures.sh [qt|win32|web]…   (all three without an argument)
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

backends=("$@")
[ ${#backends[@]} -eq 0 ] && backends=(qt win32 web)
for backend in "${backends[@]}"; do
    case "$backend" in
        qt|win32|web) ;;
        *) echo "Usage: scripts/reference-pictures.sh [qt|win32|web]…" >&2; exit 2 ;;
    esac
done

# Every backend's test reads the layout through the Linux build (the web's through its driver).
ensure_packages "${build_packages[@]}" "${window_packages[@]}"
ensure_locale "$window_locale"
build_project >/dev/null
export OPERATOR_RELIABILITY_UPDATE_PICTURES=1

for backend in "${backends[@]}"; do
    case "$backend" in
        qt)
            ctest --test-dir "$build_dir" --output-on-failure -R '^MainWindowTest\.TheWindowShowsItsReferencePicture$' ;;
        win32)
            ensure_packages "${windows_packages[@]}" "${wine_packages[@]}"
            build_windows -DOPERATOR_RELIABILITY_LINUX_DRIVER="$build_dir/tools/operator-reliability-driver" >/dev/null
            "$project_root/tests/win32/session.sh" ctest --test-dir "$windows_dir" --output-on-failure -R '^wine\.window\.ru$' ;;
        web)
            ensure_packages "${web_packages[@]}" "${web_test_packages[@]}"
            ensure_node
            build_web >/dev/null
            install_web_test_packages
            (cd "$project_root/tests/web" &&
                OPERATOR_RELIABILITY_ENGINE=chromium \
                OPERATOR_RELIABILITY_SITE="$web_site_dir" \
                OPERATOR_RELIABILITY_DRIVER="$build_dir/tools/operator-reliability-driver" \
                node --test picture.test.mjs) ;;
    esac
done
git -C "$project_root" status --short -- tests/qt/window/main-window.png tests/win32/main-window.png tests/web/main-window.png
