#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into fuzz/corpus/<target>/.

The seeds are small, valid inputs of each target's input form (real records, a real store
file, numbers and dates as typed); the fuzzer mutates them from there. Run it again after a
change of an input form: python3 fuzz/make_corpus.py
"""

import datetime
import io
import pathlib
import shutil
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = HERE / "corpus"

# Offset of the length byte and width of the 24 fields of a record, in their order.
LAYOUT = [
    (0, 25), (26, 12), (39, 50), (90, 4), (95, 3), (99, 120),
    (220, 50), (271, 250), (522, 50), (573, 50), (624, 50), (675, 30),
    (706, 50), (757, 50), (808, 10), (819, 250), (1070, 12), (1083, 2),
    (1086, 250), (1337, 250), (1588, 250), (1839, 250), (2090, 250), (2341, 250),
]
FIELDS = [
    "Codice", "Costo", "Nome", "Giacenza", "Avviso", "UM", "Tipologia", "Caratteristiche",
    "Collocazione", "Ditta", "Agente", "Recapito", "Documento", "Pagamento", "DataSca", "Note",
    "Prezzo", "Pagato", "File01", "File02", "File03", "Desc01", "Desc02", "Desc03",
]
RECORD = 2592


def record(**fields):
    """A record as the program stores it: a length byte, then the Windows-1252 text."""
    data = bytearray(RECORD)
    for name, text in fields.items():
        offset, width = LAYOUT[FIELDS.index(name)]
        raw = text.encode("cp1252")[:width]
        data[offset] = len(raw)
        data[offset + 1:offset + 1 + len(raw)] = raw
    return bytes(data)


CARDS = [
    record(Codice="LAT-001", Costo="1,20", Nome="Latte intero 1 l", Giacenza="12", Avviso="5",
           UM="Confezione in cartone", Tipologia="Latticini", Collocazione="Frigo 2",
           Ditta="Caseificio Valle", DataSca="05/03/2026", Prezzo="1,90", Pagato="S\u00ec"),
    record(Codice="FOR-017", Costo="8,75", Nome="Formaggio stagionato", Giacenza="3",
           Avviso="4", Tipologia="latticini", Caratteristiche="Pasta dura, 24 mesi",
           Ditta="Malga Alta", Agente="Rossi", DataSca="28/02/2026", Note="Da tenere al fresco",
           Prezzo="14,50", Pagato="No"),
    record(Codice="pan-3", Costo="0,95", Nome="Pane & grissini <misto>", Giacenza="40",
           Avviso="10", Tipologia="Forno", DataSca="01/03/2026", Prezzo="1,50", Pagato="No",
           Note="Prezzo in \u20ac, consegna gioved\u00ec"),
]

# A record as a damaged file may hold it: length bytes past the width, blanks and controls.
DAMAGED = bytearray(CARDS[0])
for offset, width in LAYOUT[:4]:
    DAMAGED[offset] = 255
DAMAGED[LAYOUT[3][0] + 1:LAYOUT[3][0] + 5] = b"1,x "
DAMAGED = bytes(DAMAGED)


def fdp_string(text, code=b"\x03"):
    """A string as FuzzedDataProvider's ConsumeRandomLengthString reads it, whose first byte
    picks how fuzzText reads the rest (3: Latin-1, 1: UTF-8)."""
    raw = code + (text.encode("latin-1") if code == b"\x03" else text.encode("utf-8"))
    return raw.replace(b"\\", b"\\\\") + b"\\;"


def tail_bytes(value, count):
    """An integer as FuzzedDataProvider reads it from the end of the data: the byte nearest the
    end is the most significant one."""
    return bytes((value >> (8 * i)) & 0xFF for i in range(count))


def day_offset(day):
    """The offset of a date from 1 January of the year 1, as the targets take today's date."""
    return day.toordinal() - 1


def scan_input(category, search, records, today, days_choice, segment=1, threads=1):
    """One input per list (0 stock alert, 1 unpaid, 2 expiry, 3 search), keyed by list."""
    prefix = fdp_string(category) + b"".join(fdp_string(t) for t in search)
    # From the end: the bool (1: one of the windows' periods), the period's choice, the date,
    # the list, the report scan's threads (a byte 0: 2, 1: 3, else 1) and records per segment
    # (1 to 4).
    threading = 255 if threads == 1 else threads - 2
    return {
        list_: prefix + b"".join(records) + bytes([segment - 1, threading, list_]) +
        tail_bytes(day_offset(today), 3) + bytes([days_choice, 1])
        for list_ in range(4)
    }


def params_input(category, search, today, days):
    prefix = fdp_string(category) + b"".join(fdp_string(t) for t in search)
    return prefix + tail_bytes(day_offset(today), 3) + tail_bytes(days, 4)


NO_SEARCH = [""] * 10
TODAY = datetime.date(2026, 2, 27)


def encrypt_hex(text):
    """The program's cipher, to make a stored value in the old ciphered form."""
    key, out = 0x4D2B, []
    for ch in text:
        c = (ord(ch) & 0xFF) ^ (key >> 8)
        out.append("%02X" % c)
        key = ((c + key) * 0xA3C5 + 0x1F69) & 0xFFFF
    return "".join(out)


HASH_MIN = "$argon2id$v=19$m=8,t=1,p=1$0HQKCfGaxl07O0M/qYlC0w$ld/d0phpLtP5RpGnZ9mneLf4b/WZ98+LwwiToP9ycFw"
HASH_1M = "$argon2id$v=19$m=1024,t=2,p=1$B+BK0B6ykL0fg0/1rG7tcA$B2kO9qv6/LSo8zZ4QLGsKt7ssvpKwX55e5AILGe8Byc"
HASH_STORE = "$argon2id$v=19$m=65536,t=2,p=1$JgYm9ttw6OPoT+cwzMWiUg$PP2qwtL1HPd46WtOoJFgCkMsJrbKr5RQvUTb1RfnM30"

def raw_string(data):
    """Bytes as FuzzedDataProvider's ConsumeRandomLengthString reads them back whole."""
    return data.replace(b"\\", b"\\\\") + b"\\;"


XLSX_PARTS = [
    ("[Content_Types].xml", b"<Types/>"),
    ("xl/workbook.xml",
     b'<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
     b'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
     b'<sheets><sheet name="Prodotti" sheetId="1" r:id="rId1"/></sheets></workbook>'),
    ("xl/_rels/workbook.xml.rels",
     b'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
     b'<Relationship Id="rId1" Type="x" Target="worksheets/sheet1.xml"/></Relationships>'),
    ("xl/sharedStrings.xml",
     b'<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
     b'<si><t>Codice</t></si><si><r><t>Caff</t></r><r><t xml:space="preserve">\xc3\xa8 &amp;</t>'
     b'</r></si></sst>'),
    ("xl/worksheets/sheet1.xml",
     b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
     b'<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="inlineStr"><is><t>Scadenza</t></is>'
     b'</c></row><row r="2"><c r="A2"><v>12.5</v></c><c r="B2" t="s"><v>1</v></c>'
     b'<c r="C2" s="1"><v>45658</v></c><c r="D2" t="b"><v>1</v></c></row>'
     b'</sheetData></worksheet>'),
]
ODS_CONTENT = (
    b'<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
    b'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
    b'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body>'
    b'<office:spreadsheet><table:table table:name="Prodotti"><table:table-row>'
    b'<table:table-cell office:value-type="string"><text:p>Codice</text:p></table:table-cell>'
    b'<table:table-cell office:value-type="string"><text:p>Q.t\xc3\xa0</text:p>'
    b'</table:table-cell></table:table-row><table:table-row table:number-rows-repeated="2">'
    b'<table:table-cell office:value-type="float" office:value="7"><text:p>7</text:p>'
    b'</table:table-cell><table:table-cell table:number-columns-repeated="2" '
    b'office:value-type="date" office:date-value="2027-02-03"><text:p>03/02/27</text:p>'
    b'</table:table-cell></table:table-row><table:table-row><table:table-cell>'
    b'<text:p>a<text:s text:c="3"/>b</text:p><text:p>c</text:p></table:table-cell>'
    b'</table:table-row></table:table></office:spreadsheet></office:body>'
    b'</office:document-content>')
HTML_SHEET = (
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
    "</head><body><table><tr><th>Codice articolo</th><th>Nome prodotto</th><th>Costo</th></tr>"
    "<tr><td>LAT-001</td><td>Latte &amp; panna <b>fresca</b></td><td>1,20 &#8364;</td></tr>"
    "<tr><td>FOR-017</td><td>Formaggio&nbsp;stagionato</td><td>8,75</td></tr></table>"
    "</body></html>").encode("cp1252")


def zip_bytes(entries, method):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", method) as z:
        for name, data in entries:
            # A fixed date, so that the seeds are the same on every run.
            z.writestr(zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0)), data,
                       compress_type=method)
    return out.getvalue()


def csv_cells(separator, line_end, encoding, ends_with_break, rows):
    """Mode 0 of import_sheets: its choices from the end, the cells from the front."""
    data = b"\x00"
    for row in rows:
        for cell in row:
            raw = cell.encode("cp1252") if encoding == 2 else b"\x01" + cell.encode("utf-8")
            data += raw_string(raw)
    # From the end: separator, line ending, encoding, final line break, then per row its
    # length (1 to 8 rows, 1 to 6 columns).
    picks = [";,\t".index(separator), ["\r\n", "\n", "\r"].index(line_end), encoding,
             1 if ends_with_break else 0, len(rows) - 1] + [len(r) - 1 for r in rows]
    return data + bytes(reversed(picks))


SEEDS = {
    "record_codec": {
        "card_plain": CARDS[0],
        "card_accents": CARDS[2],
        "card_damaged": DAMAGED,
        "field_short": b"\x05Latte",
        "field_long_length": b"\xffabc\x80\x9d\xa0",
    },
    "archive_scan": {
        f"{name}_{list_}": data
        for name, inputs in {
            "three_cards": scan_input("", NO_SEARCH, CARDS, TODAY, 1),
            "category_and_search": scan_input(
                "LATTICINI", ["lat", "", "", "latt", "", "", "", "", "", ""], CARDS, TODAY, 2,
                threads=2),
            "stray_tail": scan_input("Forno", ["pan"] + [""] * 9, CARDS + [b"\x07stray"],
                                     TODAY, 0, segment=2, threads=3),
            "damaged_first": scan_input("", NO_SEARCH, [DAMAGED] + CARDS[1:], TODAY, 2,
                                        segment=3),
            "damaged_middle": scan_input("", NO_SEARCH, CARDS + [DAMAGED] + CARDS, TODAY, 1,
                                         threads=3),
            "empty": scan_input("", NO_SEARCH, [], TODAY, 0),
        }.items()
        for list_, data in inputs.items()
    },
    "import_sheets": {
        "csv_semicolon": csv_cells(";", "\r\n", 0, True, [
            ["Codice", "Descrizione", "Q.t\u00e0"], ["LAT-001", "Latte; intero", "12"],
            ["FOR-017", "Formaggio \"stagionato\"\nda 24 mesi", "3,5"]]),
        "csv_comma_1252": csv_cells(",", "\n", 2, False, [
            ["Codice", "Prezzo"], ["pan-3", "1,50 \u20ac"], [""]]),
        "csv_tab_bom": csv_cells("\t", "\r", 1, True, [["Prodotto", "Scadenza"],
                                                       ["Caff\u00e8", "2026-03-05"]]),
        "values": b"\x01" + b"".join(raw_string(b"\x03" + t.encode("latin-1")) for t in [
            " LAT-001 ", "1.234,5", "Latte\tintero", "12.5", "5", "l", "Latticini", "", "",
            "Caseificio", "", "", "", "", "45658", "Nota", "\x80 1,90", "s\xec"]),
        "workbook_xlsx": b"\x02" + b"".join(raw_string(data) for _, data in XLSX_PARTS) +
                         b"\x01",
        "workbook_ods": b"\x02" + ODS_CONTENT + b"\x00",
        "file_csv": b"\x03" + "Codice;Nome prodotto;Giacenza\r\nLAT-001;\"Latte\r\nintero\";12\r\n"
                    "pan-3;Pane;40\r\n".encode("cp1252"),
        "file_xlsx": b"\x03" + zip_bytes(XLSX_PARTS, zipfile.ZIP_DEFLATED),
        "file_ods": b"\x03" + zip_bytes(
            [("mimetype", b"application/vnd.oasis.opendocument.spreadsheet"),
             ("content.xml", ODS_CONTENT)], zipfile.ZIP_DEFLATED),
        "file_xls": b"\x03" + HTML_SHEET,
    },
    "summary_filters": {
        "three_cards": b"".join(CARDS) + params_input("Latticini", NO_SEARCH, TODAY, 7),
        "search": b"".join(CARDS) + params_input(
            "", ["FOR", "8,7", "", "", "", "", "malga", "", "", ""], TODAY, 30),
        "damaged": DAMAGED + b"".join(CARDS[1:]) + params_input("forno", NO_SEARCH, TODAY, 0),
    },
    "spreadsheet": {
        "one_card": CARDS[0],
        "three_cards": b"".join(CARDS),
        "damaged": DAMAGED + CARDS[2],
    },
    "password_store": {
        "initial": ("[Accesso]\r\nValore=" + HASH_STORE + "\r\n").encode(),
        "ciphered": ("[Accesso]\nValore=" + encrypt_hex("GIRASOLEBIANCO") + "\n").encode(),
        "other_sections": ("\ufeff; password store\n[Altro]\nValore=1\n\n[accesso]\n"
                           "  valore =  x  \nChiave=2\n[Fine]\n").encode() + b"\xffNUOVO",
        "no_section": b"[Altro]\r\nA=1" + b"\xff  spazi\t",
        "empty": b"",
    },
    "cipher": {
        "stored": ("\x03" + encrypt_hex("GIRASOLEBIANCO")).encode(),
        "lower_odd": b"\x03" + encrypt_hex("PANE").lower().encode() + b"7",
        "not_hex": b"\x034D2G",
        "utf8": "\x01Caff\u00e8 \u20ac".encode("utf-8"),
    },
    "password_hash": {
        "hash_min": fdp_string(HASH_MIN) + fdp_string("girasolebianco") + b"\x00",
        "hash_1m": fdp_string(HASH_1M) + fdp_string(" pane ") + b"\x00",
        "ciphered": fdp_string(encrypt_hex("GIRASOLEBIANCO")) + fdp_string("Girasolebianco"),
        "fresh": fdp_string("") + fdp_string("Caff\u00e8\u00a0 ", b"\x01") + b"\x01",
        "bad_hash": fdp_string("$argon2id$v=19$m=8,t=1,p=1$AAAA$") + fdp_string("x"),
    },
    "readers": {
        "money": b"\x0312,345",
        "money_half": b"\x032,675",
        "quantity": b"\x03 0012 ",
        "negative": b"\x03-3,5",
        "exponent": b"\x031,5e3",
        "huge": b"\x031e400",
        "tiny": b"\x030,0000000000000000000001",
        "date": b"\x0305/03/2026",
        "date_blanks": b"\x03\t28/02/2026 \x00",
        "not_date": b"\x0331/02/2026",
        "utf8": "\x01\u00a012,5\u2009".encode("utf-8"),
        "double_bits": b"\x03" + (12.345).hex().encode() + b"\x00\x00\x00\x00\x00\x00\xf0\x3f",
    },
}


def main():
    for target, seeds in SEEDS.items():
        folder = CORPUS / target
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        for name, data in seeds.items():
            (folder / name).write_bytes(data)
    print("seeds written to", CORPUS)


if __name__ == "__main__":
    main()
