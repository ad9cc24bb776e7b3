#!/usr/bin/env python3
"""Writes the dbf_table_fuzzer seed corpus. Each seed holds a byte that chooses the use (see
DbfTableFuzzer.cpp), then a session log, an employee table and a location list, each after
its length as 4 little-endian bytes, then folder entry names, one a line. Every seed is
written once for each use. Run from this folder; the output is committed."""
import struct
from pathlib import Path

OUT = Path(__file__).parent / "corpus" / "dbf_table_fuzzer"


def table(fields, records, version=0x03, count=None, marker=True):
    record_length = 1 + sum(w for _, _, w, _ in fields)
    header_length = 32 + 32 * len(fields) + 1
    head = struct.pack("<BBBBIHH20x", version, 126, 12, 11,
                       len(records) if count is None else count, header_length, record_length)
    descriptors = b""
    for name, kind, width, decimals in fields:
        descriptors += struct.pack("<11sc4xBB14x", name.encode(), kind.encode(),
                                   width & 0xFF, decimals)
    body = b""
    for deleted, values in records:
        record = b"*" if deleted else b" "
        for (_, _, width, _), value in zip(fields, values):
            record += value.encode("cp1252").ljust(width)[:width]
        body += record.ljust(record_length)
    return head + descriptors + b"\r" + body + (b"\x1a" if marker else b"")


SESSION = [("BTN_DATE", "D", 8, 0), ("BTN_TIME", "C", 8, 0), ("BTN_EMP", "N", 4, 0),
           ("BTN_STN", "N", 4, 0), ("BTN_BILLNO", "N", 10, 0), ("BTN_TYPE", "N", 4, 0),
           ("BTN_AREA", "N", 4, 0), ("BTN_TRANID", "N", 10, 0), ("BTN_PROMPT", "C", 30, 0),
           ("BTN_NAME", "C", 20, 0)]
press = ["20261211", "10:00:01", "   5", "   1", "       100", "   2", "   1", "         7",
         "Enter Item", "Flat White"]
employees = table([("EMP_NO", "N", 4, 0), ("EMP_NAME", "C", 25, 0)],
                  [(False, ["   1", "Zoë Ng"]), (False, ["    ", "Blank"]),
                   (False, ["   1", "Second"]), (False, ["   5", "Ann"]),
                   (False, ["9999", "Owner"])])
locations = table([("EST_NAME", "C", 30, 0), ("EST_DIR", "C", 40, 0)],
                  [(False, ["Northcote", "NORTHCOTE\\"]), (False, ["Fitzroy", ""])])


def press_by(employee, mode):
    return press[:2] + [employee] + press[3:5] + [mode] + press[6:]


session = table(SESSION, [(False, press), (True, press_by("    ", "   1")),
                          (False, ["        "] + press[1:5] + ["****"] + press[6:]),
                          (False, press_by("   0", "   3")), (False, press_by("9999", "   4")),
                          (False, press_by("   1", "   7")), (False, press_by("  42", "   2")),
                          (False, ["20240229"] + press[1:])])
nul_tail = bytearray(table(SESSION, [(False, press), (False, press)], count=0xFFFFFFFF,
                           marker=False) + bytes(3 * 103))
long_records = bytearray(session)
long_records[10:12] = struct.pack("<H", 0xFFFF)
SESSION_NAMES = "BTN00002.DBF\nbtn00003.dbf\nBTN.DBF\nBTN00000.DBF\nBTN 0012.DBF\nBTN$001F.DBF\n"


USES = ["locations", "session", "follow", "file", "listed", "named"]


def seed(session_bytes, names=SESSION_NAMES, employee_bytes=employees, location_bytes=locations):
    packed = b""
    for part in (session_bytes, employee_bytes, location_bytes):
        packed += struct.pack("<I", len(part)) + bytes(part)
    return packed + names.encode("cp1252")


seeds = {
    "session.bin": seed(session),
    "session-bad-date.bin": seed(table(SESSION, [(False, press),
                                                 (False, ["20261300"] + press[1:])])),
    "session-overcount.bin": seed(table(SESSION, [(False, press)], count=50, marker=False)),
    "session-nul-tail.bin": seed(nul_tail),
    "session-record-length.bin": seed(long_records),
    "session-odd-kinds.bin": seed(
        table([("FLAG", "L", 1, 0), ("NOTE", "M", 10, 0), ("QTY", "I", 4, 0),
               ("PRICE", "F", 8, 2), ("X", "Q", 3, 0)],
              [(False, ["T", "         1", "\x01\x00\x00\x00", "   12.50", "abc"])],
              version=0x83)),
    "session-binary-numbers.bin": seed(
        table([(n, "I", 4, 0) if n in ("BTN_EMP", "BTN_TYPE") else (n, k, w, d)
               for n, k, w, d in SESSION],
              [(False, ["20261211", "10:00:01", "\x05\x00\x00\x00", "   1", "       100",
                        "\x02\x00\x00\x00", "   1", "         7", "Enter Item", "Latte"]),
               (False, ["20261211", "10:00:02", "\xff\xff\x00\x00", "   1", "       100",
                        "\x00\x00\x01\x00", "   1", "         8", "Enter Item", "Mocha"])])),
    "names-not-numbers.bin": seed(session, "BTN00001.DBF\nBTN12.DBF\nBTN0x01F.DBF\nBTNé.DBF\n"),
    "no-employees.bin": seed(session, "", b"", b""),
}
OUT.mkdir(parents=True, exist_ok=True)
for old in OUT.iterdir():
    old.unlink()
for name, data in seeds.items():
    for use, use_name in enumerate(USES):
        (OUT / name.replace(".bin", f"-{use_name}.bin")).write_bytes(bytes([use]) + data)
print(f"{len(seeds) * len(USES)} seeds in {OUT}")
