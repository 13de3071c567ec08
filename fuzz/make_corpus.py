#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into fuzz/corpus/<target>/.

The seeds are small, valid inputs of each target's input form (real records, a real store
file, numbers and dates as typed); the fuzzer mutates them from there. Run it again after a
change of an input form: python3 fuzz/make_corpus.py
"""

import datetime
import pathlib
import shutil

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


def scan_input(category, search, records, today, days_choice):
    prefix = fdp_string(category) + b"".join(fdp_string(t) for t in search)
    # From the end: the bool (1: one of the windows' periods), the period's choice, the date.
    tail = tail_bytes(day_offset(today), 3) + bytes([days_choice, 1])
    return prefix + b"".join(records) + tail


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

SEEDS = {
    "record_codec": {
        "card_plain": CARDS[0],
        "card_accents": CARDS[2],
        "card_damaged": DAMAGED,
        "field_short": b"\x05Latte",
        "field_long_length": b"\xffabc\x80\x9d\xa0",
    },
    "archive_scan": {
        "three_cards": scan_input("", NO_SEARCH, CARDS, TODAY, 1),
        "category_and_search": scan_input(
            "LATTICINI", ["lat", "", "", "latt", "", "", "", "", "", ""], CARDS, TODAY, 2),
        "stray_tail": scan_input("Forno", ["pan"] + [""] * 9, CARDS + [b"\x07stray"], TODAY, 0),
        "damaged_first": scan_input("", NO_SEARCH, [DAMAGED] + CARDS[1:], TODAY, 2),
        "empty": scan_input("", NO_SEARCH, [], TODAY, 0),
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
