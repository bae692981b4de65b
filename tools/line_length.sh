#!/bin/sh
# Lists the lines of the C++ sources (.cpp and .h under src, tests and bench) longer than the limit
# (default 120 columns) as file:line: length, and fails when there is one.
# With --new it fails only on the long lines that tools/line_length_baseline.txt does not hold: the
# long lines the sources had when the rule came are kept until they are changed; a line added or
# changed since must keep the limit. --write-baseline records today's long lines there (once they
# are fewer).
# Usage: tools/line_length.sh [--new | --write-baseline] [limit]
set -eu
cd "$(dirname "$0")/.."
mode=all
case ${1:-} in
    --new | --write-baseline) mode=$1; shift ;;
esac
limit=${1:-120}
case $limit in
    '' | *[!0-9]*) echo "Usage: $0 [--new | --write-baseline] [limit]" >&2; exit 2 ;;
esac
baseline=tools/line_length_baseline.txt
sources() { find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print | LC_ALL=C sort; }

if [ "$mode" != all ]; then
    # Each long line as its file, a tab and its text: a line keeps its place in the list when lines
    # above it come or go.
    long=$(sources | LC_ALL=C.UTF-8 xargs awk -v limit="$limit" 'length($0) > limit { print FILENAME "\t" $0 }' |
        LC_ALL=C sort)
    if [ "$mode" = --write-baseline ]; then
        printf '%s\n' "$long" >"$baseline"
        echo "$(printf '%s\n' "$long" | grep -c .) long lines recorded in $baseline"
        exit 0
    fi
    if [ ! -f "$baseline" ]; then
        echo "$baseline is missing" >&2
        exit 2
    fi
    new=$(printf '%s\n' "$long" | LC_ALL=C comm -23 - "$baseline" | grep . || true)
    if [ -n "$new" ]; then
        printf '%s\n' "$new" | while IFS="$(printf '\t')" read -r file text; do
            echo "$file: a new line over $limit columns: $text"
        done
        echo "$(printf '%s\n' "$new" | wc -l) new lines over $limit columns" >&2
        exit 1
    fi
    echo "no new line over $limit columns"
    exit 0
fi

over=$(sources | while IFS= read -r file; do
        LC_ALL=C.UTF-8 awk -v limit="$limit" 'length($0) > limit { print FILENAME ":" FNR ": " length($0) }' "$file"
    done)
if [ -n "$over" ]; then
    printf '%s\n' "$over"
    echo "$(printf '%s\n' "$over" | wc -l) lines over $limit columns" >&2
    exit 1
fi
echo "no line over $limit columns"
