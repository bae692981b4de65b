#!/bin/sh
# Lists the lines of the C++ sources (.cpp and .h under src, tests and bench) longer than the limit
# (default 120 columns) as file:line: length, and fails when there is one.
# Usage: tools/line_length.sh [limit]
set -eu
cd "$(dirname "$0")/.."
limit=${1:-120}
case $limit in
    '' | *[!0-9]*) echo "Usage: $0 [limit]" >&2; exit 2 ;;
esac
over=$(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print | LC_ALL=C sort |
    while IFS= read -r file; do
        LC_ALL=C.UTF-8 awk -v limit="$limit" 'length($0) > limit { print FILENAME ":" FNR ": " length($0) }' "$file"
    done)
if [ -n "$over" ]; then
    printf '%s\n' "$over"
    echo "$(printf '%s\n' "$over" | wc -l) lines over $limit columns" >&2
    exit 1
fi
echo "no line over $limit columns"
