#!/usr/bin/env bash
# Runs one command per row of the windows' targets on one data folder, each in a fresh process:
#   bench/rows.sh BUILD_DIR FOLDER [DD/MM/YYYY]
# The export to a file goes to a temporary file outside the folder; "export-write" writes the
# folder's Magazzino.xls, as the window does.
set -euo pipefail
build=$1
folder=$2
day=${3:-15/06/2026}
out=$(mktemp --suffix=.xls)
trap 'rm -f "$out"' EXIT

/usr/bin/time -f "esporta        %e s, %U s user + %S s sys, %M KB peak" \
    "$build/Ostrivel/ostrivel-report" --cartella "$folder" esporta --file "$out"
for row in export-shown export-write list-30 recall search; do
    QT_QPA_PLATFORM=offscreen "$build/bench/ostrivel-bench-row" "$folder" "$day" "$row" | tail -n 1
done
