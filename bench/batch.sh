#!/bin/sh
# The rewrite of every card of an archive of CARDS cards in one durable step, against sqlite3
# updating as many rows of 2592-byte blobs in one transaction (synchronous=FULL, its default
# rollback journal), both in FOLDER (on the disk to measure), and against CARDS single rewrites.
#   bench/batch.sh BUILD_DIR FOLDER [CARDS] [RUNS]
# BUILD_DIR is a build configured with -DOSTRIVEL_BENCH=ON. Needs sqlite3.
set -eu

build=$(cd "$1" && pwd)
folder=$(cd "$2" && pwd)
cards=${3:-10000}
runs=${4:-3}

cmake --build "$build" --target ostrivel-bench-batch >/dev/null
"$build/bench/ostrivel-bench-batch" "$folder" "$cards" "$runs" | tee "$folder/ours.txt"

db="$folder/cards.db"
rm -f "$db" "$db-journal"
sqlite3 "$db" <<SQL
CREATE TABLE cards (Numero INTEGER PRIMARY KEY, Scheda BLOB NOT NULL);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $cards)
INSERT INTO cards SELECT i, randomblob(2592) FROM n;
SQL
best=""
for run in $(seq "$runs"); do
    # The time of the whole transaction as sqlite3 reports it (BEGIN, UPDATE and COMMIT).
    ms=$(sqlite3 "$db" <<SQL | awk '/^Run Time/ { s += $4 } END { printf "%.0f", s * 1000 }'
PRAGMA synchronous=FULL;
.timer on
BEGIN;
UPDATE cards SET Scheda = randomblob(2592);
COMMIT;
SQL
    )
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
echo "sqlite3 $cards updates: $best ms"
ours=$(awk '/^batch/ { print $(NF-1) }' "$folder/ours.txt")
awk -v o="$ours" -v s="$best" 'BEGIN { printf "batch / sqlite3: %.2f\n", o / s }'
rm -f "$db" "$folder/ours.txt" "$folder/Magazzino.pro"
