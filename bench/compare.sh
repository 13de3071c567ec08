#!/bin/sh
# Side by side on one archive: reading the file (the floor), the report tool's 30-day expiry
# list, and sqlite3 giving the same lines in the same order from a table of the same cards.
#   bench/compare.sh BUILD_DIR [CARDS] [DD/MM/YYYY]
# BUILD_DIR is a build configured with -DOSTRIVEL_BENCH=ON. Needs hyperfine and sqlite3.
set -eu

build=$(cd "$1" && pwd)
cards=${2:-100000}
day=${3:-15/06/2026}
iso=$(echo "$day" | awk -F/ '{print $3 "-" $2 "-" $1}')
tool="$build/Ostrivel/ostrivel-report"
data="$build/bench-data/$cards"

cmake --build "$build" --target ostrivel-report ostrivel-make-archive >/dev/null
mkdir -p "$data"
if [ ! -f "$data/Magazzino.pro" ]; then
    "$build/bench/ostrivel-make-archive" "$cards" "$data/Magazzino.pro" "$day"
fi

# The same cards as a table: every field and the record number, from the tool's csv.
if [ ! -f "$data/cards.db" ] || [ "$data/cards.db" -ot "$data/Magazzino.pro" ]; then
    rm -f "$data/cards.db"
    "$tool" --cartella "$data" --formato csv cerca >"$data/cards.csv"
    sqlite3 "$data/cards.db" <<SQL
CREATE TABLE cards (Numero INTEGER PRIMARY KEY, Codice TEXT, Costo TEXT, Nome TEXT,
    Giacenza TEXT, Avviso TEXT, UM TEXT, Tipologia TEXT, Caratteristiche TEXT,
    Collocazione TEXT, Ditta TEXT, Agente TEXT, Recapito TEXT, Documento TEXT, Pagamento TEXT,
    DataSca TEXT, Note TEXT, Prezzo TEXT, Pagato TEXT, File01 TEXT, File02 TEXT, File03 TEXT,
    Desc01 TEXT, Desc02 TEXT, Desc03 TEXT);
.import --csv --skip 1 $data/cards.csv cards
SQL
    rm -f "$data/cards.csv"
fi

# The expiry list's filter, line and order in SQL: a category, expiry date - 30 days on or
# before today; the line of the expiry layout (widths in characters); the a-z folded order,
# equal lines in file order.
cat >"$data/expiry30.sql" <<SQL
SELECT 'Cod. ' || printf('%!-22.22s', Codice) || '  ' || printf('%!-34.34s', Nome)
    || '  Scad. ' || printf('%!-10.10s', DataSca) || '  Giac. ' || printf('%!-4.4s', Giacenza)
    || '  Cat. ' || printf('%!-22.22s', Tipologia) || '  Pagato: ' || printf('%!-2.2s', Pagato)
    || '  Costo: € ' || Costo AS line
FROM cards
WHERE Tipologia <> ''
  AND date(substr(DataSca, 7, 4) || '-' || substr(DataSca, 4, 2) || '-' || substr(DataSca, 1, 2),
           '-30 days') <= '$iso'
ORDER BY upper(line), Numero;
SQL

# Same lines, same order, before anything is timed.
"$tool" --cartella "$data" --oggi "$day" scadenze --giorni 30 >"$data/tool.txt"
sqlite3 "$data/cards.db" <"$data/expiry30.sql" >"$data/sqlite.txt"
if ! cmp -s "$data/tool.txt" "$data/sqlite.txt"; then
    echo "sqlite3 and ostrivel-report disagree:" >&2
    diff "$data/tool.txt" "$data/sqlite.txt" | head >&2
    exit 1
fi
echo "$(wc -l <"$data/tool.txt") lines, identical in both"

hyperfine -N --warmup 3 --runs 20 --export-markdown "$data/compare.md" \
    -n "cat > /dev/null" "cat $data/Magazzino.pro" \
    -n "ostrivel-report scadenze --giorni 30" \
    "$tool --cartella $data --oggi $day scadenze --giorni 30" \
    -n "sqlite3" "sqlite3 $data/cards.db -init $data/expiry30.sql .quit"
cat "$data/compare.md"
