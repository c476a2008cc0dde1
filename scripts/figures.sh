# shellcheck shell=bash
# Sourced by the measuring scripts: each keeps the figures of its run in a file of docs/figures/,
# with the day, the command, the commit and the machine, and the pages of docs/ that show them
# hold a copy between two marks, which the run writes again:
#
#   <!-- figures/NAME.md -->
#   ...
#   <!-- end of figures/NAME.md -->
#
#   some_measurement | figures_write NAME "TITLE" "COMMAND"
#
# FIGURES_DIR names another folder for the file (a test's run of a measuring script keeps its
# figures in its build tree); the pages are written again only from docs/figures/.

figures_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The machine the figures were measured on, as one line.
figures_machine() {
    local cpu system
    cpu=$(awk -F': *' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null)
    system=$(. /etc/os-release 2>/dev/null && printf '%s' "${PRETTY_NAME:-}")
    printf '%s processors (%s)' "$(nproc --all)" "${cpu:-unknown}"
    [ "$(nproc)" -eq "$(nproc --all)" ] || printf ', the run on %s of them' "$(nproc)"
    printf ', %s, load average %s' "${system:-unknown system}" "$(cut -d' ' -f1-3 /proc/loadavg)"
}

# The commit measured, and whether the tree had changes of its own beside it; the pages' and the
# figures' own (docs/) change nothing that is measured.
figures_commit() {
    local commit
    commit=$(git -C "$figures_root" rev-parse --short HEAD 2>/dev/null) || { printf 'no commit'; return; }
    if [ -n "$(git -C "$figures_root" status --porcelain --untracked-files=no -- . ':!docs' 2>/dev/null)" ]; then
        printf '%s with uncommitted changes' "$commit"
    else
        printf '%s' "$commit"
    fi
}

# Standard input, in Markdown, as the figures NAME, TITLE its heading and COMMAND what printed
# them; passed on to standard output as it comes.
figures_write() {
    local name=$1 title=$2 command=$3
    local dir=${FIGURES_DIR:-$figures_root/docs/figures}
    local file=$dir/$name.md
    mkdir -p "$dir"
    {
        printf '# %s\n\n' "$title"
        printf 'Measured on %s by `%s`, at commit %s, on %s.\n\n' "$(date -u +%F)" "$command" "$(figures_commit)" \
            "$(figures_machine)"
    } >"$file.new"
    tee -a "$file.new"
    mv "$file.new" "$file"
    [ "$dir" -ef "$figures_root/docs/figures" ] && figures_include "$name"
    return 0
}

# Every page's copy of docs/figures/NAME.md written again from the file, its heading left out.
figures_include() {
    local name=$1 page
    local file=$figures_root/docs/figures/$name.md
    for page in "$figures_root"/README.md "$figures_root"/docs/*.md; do
        grep -qxF "<!-- figures/$name.md -->" "$page" || continue
        grep -qxF "<!-- end of figures/$name.md -->" "$page" ||
            { echo "figures.sh: $page opens figures/$name.md and never closes it" >&2; return 1; }
        awk -v begin="<!-- figures/$name.md -->" -v end="<!-- end of figures/$name.md -->" -v file="$file" '
            $0 == begin {
                print
                print ""
                first = 1
                while ((getline line < file) > 0) {
                    if (first && line ~ /^# /) { first = 0; getline line < file; if (line != "") print line; continue }
                    first = 0
                    print line
                }
                close(file)
                copying = 1
                next
            }
            $0 == end { if (copying) print ""; copying = 0 }
            !copying { print }' "$page" >"$page.new"
        mv "$page.new" "$page"
    done
}
