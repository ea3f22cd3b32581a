#!/usr/bin/python3
"""Reads the workbook of zestawnica-cli back with openpyxl and checks it
against the text report of the same files: every count, the sheets, the
charts, and every row of "Do poprawy" (and of the --diagnostics list)
against the report's diagnostic lines and their lines in the points file.
The files run with LF, CR and CR LF line ends, and a points file of over a
megabyte is counted by two threads, with records to fix in both halves. A
total past 2^31 - 1 comes out whole.

    workbook_reader_test.py ZESTAWNICA_CLI SOURCE_DIR
"""
import csv
import io
import os
import re
import subprocess
import sys
import tempfile

import openpyxl

CLI, SOURCE = sys.argv[1], sys.argv[2]
BAD_VALUE = " błedna wartość "
REASONS = {"bad": "błędna wartość", "none": "punkt poza działkami", "missing": "brak pola"}


def lines_of(data):
    """The lines as an editor counts them: LF, CR and CR LF end a line."""
    return re.split(r"\r\n|\r|\n", data)[: -1 if re.search(r"(\r\n|\r|\n)$", data) else None]


def with_line_ends(data, end):
    return "".join(line + end for line in lines_of(data))


def parse_report(text):
    """The diagnostic lines and, per attribute, (codes, descriptions,
    district rows, total row) of a text report."""
    lines = text.split("\r\n")[:-1]
    headers = [i for i, line in enumerate(lines) if line.startswith("| obreb |")]
    tables = {}
    first_block = headers[0] if headers else len(lines)
    for h in headers:
        codes = [cell.strip() for cell in lines[h].split("|")[2:-2]]
        k = len(codes)
        legend = lines[h - 2 - k : h - 2]
        name = lines[h - 3 - k]
        first_block = min(first_block, h - 4 - k)
        rows = []
        i = h + 2
        while not lines[i].startswith("+="):
            cells = [cell.strip() for cell in lines[i].split("|")[1:-1]]
            rows.append((cells[0], [int(c) for c in cells[1:]]))
            i += 1
        total = [int(c.strip()) for c in lines[i + 1].split("|")[2:-1]]
        descriptions = [line.split(",", 1)[1] for line in legend]
        tables[name] = (codes, descriptions, rows, total)
    return lines[:first_block], tables


def expected_fix_rows(points_text, diagnostics, catalogue_size):
    """(line, point, attribute, reason, record) of each diagnostic line, the
    line found by walking the points file's lines in order."""
    lines = lines_of(points_text)
    start = lines.index("****") + 1
    rows = []
    at = start
    for diagnostic in diagnostics:
        if BAD_VALUE in diagnostic:
            record, attribute = diagnostic.rsplit(BAD_VALUE, 1)
        else:
            record, attribute = diagnostic, None
        while lines[at] != record:
            at += 1
        fields = record.strip(" \t").replace('"', "").split(",", catalogue_size - 1)
        rows.append((at + 1, fields[0], attribute, record))
    return rows


def unescaped(value):
    """A cell's text with its control characters, which the workbook holds
    as "_x0001_" (openpyxl leaves them so)."""
    if not isinstance(value, str):
        return value
    return re.sub(r"_x([0-9A-F]{4})_", lambda code: chr(int(code[1], 16)), value)


def run(args, folder, room=None, status=0):
    """Runs the tool in folder; with room, its folder of temporary files is
    a file system of that many kibibytes, mounted in a namespace of its own
    (which needs root). Returns what the tool said."""
    command = [CLI, "-q"] + args
    if room is not None:
        mount_point = os.path.join(folder, "tymczasowe")
        os.makedirs(mount_point, exist_ok=True)
        command = ["unshare", "--mount", "sh", "-c",
                   'mount -t tmpfs -o size=%dk tmpfs "$0" && TMPDIR="$0" exec "$@"' % room,
                   mount_point] + command
    result = subprocess.run(command, cwd=folder, capture_output=True)
    assert result.returncode == status, result.stderr.decode()
    return result.stderr.decode()


def make_in_bound_room(folder):
    """Makes the workbook w.xlsx with the room for its temporary files that
    the tool asks: the amount its refusal in a smaller room names, while an
    earlier workbook stays."""
    with open(os.path.join(folder, "w.xlsx"), "wb") as f:
        f.write(b"earlier workbook")
    refusal = run(["-A", "-f", "xlsx", "-o", "w.xlsx"], folder, room=4, status=1)
    needed = re.fullmatch(r"zestawnica-cli: w\.xlsx: brak miejsca w folderze plików tymczasowych \S+ "
                          r"\(potrzeba do (\d+),(\d) MiB, wolne 0,0 MiB\)\n", refusal)
    assert needed, refusal
    with open(os.path.join(folder, "w.xlsx"), "rb") as f:
        assert f.read() == b"earlier workbook"
    kibibytes = -(-(int(needed[1]) * 10 + int(needed[2])) * 1024 // 10)
    # A mebibyte more for ThreadSanitizer's runtime, which keeps a file of
    # half a mebibyte in TMPDIR.
    run(["-A", "-f", "xlsx", "-o", "w.xlsx", "--diagnostics", "d.csv"], folder, room=kibibytes + 1024)


def check(parcels, points, label, bound_room=False, grand_total=None):
    with tempfile.TemporaryDirectory() as folder:
        for name, data in (("Dzialki.edz", parcels), ("Punkty.acs", points)):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data.encode("cp1250"))
        run(["-A", "-o", "t.txt"], folder)
        if bound_room:
            make_in_bound_room(folder)
        else:
            run(["-A", "-f", "xlsx", "-o", "w.xlsx", "--diagnostics", "d.csv"], folder)
        with open(os.path.join(folder, "t.txt"), "rb") as f:
            diagnostics, tables = parse_report(f.read().decode("cp1250"))
        book = openpyxl.load_workbook(os.path.join(folder, "w.xlsx"))
        with open(os.path.join(folder, "d.csv"), "rb") as f:
            raw = f.read()
        assert raw.startswith(b"\xef\xbb\xbf"), label
        listed = list(csv.reader(io.StringIO(raw[3:].decode("utf-8"), newline=""), delimiter=";"))

    # An attribute without a dictionary has a table without codes in the
    # text report and no sheet.
    names = [name for name, table in tables.items() if table[0]]
    assert book.sheetnames == names + ["Do poprawy", "Informacje"], (label, book.sheetnames)
    for name, (codes, descriptions, rows, total) in tables.items():
        if not codes:
            continue
        sheet = book[name]
        cells = [list(row) for row in sheet.iter_rows(values_only=True)]
        assert cells[0] == ["obręb"] + codes + ["razem"], (label, name, cells[0])
        assert cells[1][1:-1] == [d or None for d in descriptions], (label, name, cells[1])
        for (district, counts), row in zip(rows, cells[2:]):
            assert [str(row[0])] + row[1:] == [district] + counts, (label, name, row)
        assert cells[2 + len(rows)][0] == "gmina"
        assert cells[2 + len(rows)][1:] == total, (label, name)
        assert grand_total is None or total[-1] == grand_total, (label, name, total)
        assert all(isinstance(v, int) for row in cells[2 : 3 + len(rows)] for v in row[1:]), (label, name)
        assert sheet.freeze_panes == "B3", (label, name)
        assert sheet.print_title_rows == "$1:$2", (label, name, sheet.print_title_rows)
        assert len(sheet._charts) == 1, (label, name)
        series = sheet._charts[0].series[0]
        assert series.val.numRef.f.endswith("$%d" % (3 + len(rows))), (label, series.val.numRef.f)
        # The bars named by the codes, as texts.
        assert series.cat.numRef is None and re.fullmatch(r".*!\$B\$1:\$[A-Z]+\$1", series.cat.strRef.f), label

    catalogue_size = len(lines_of(points)[: lines_of(points).index("**")])
    expected = expected_fix_rows(points, diagnostics, catalogue_size)
    fix = [[unescaped(v) for v in row] for row in book["Do poprawy"].iter_rows(values_only=True)]
    assert fix[0] == ["linia", "punkt", "atrybut", "wartość", "powód", "rekord"], fix[0]
    assert book["Do poprawy"].auto_filter.ref == "A1:F%d" % len(fix), label
    assert listed[0] == ["linia", "punkt", "atrybut", "wartość", "powód", "rekord"], listed[0]
    assert len(fix) - 1 == len(expected) == len(listed) - 1, (label, len(fix), len(expected), len(listed))
    for (line, point, attribute, record), row, listed_row in zip(expected, fix[1:], listed[1:]):
        assert row[0] == line and row[1] == point and row[5] == record, (label, row, line, record)
        assert (row[2] or None) == attribute, (label, row, attribute)
        reason = REASONS["none"] if attribute is None else row[4]
        assert row[4] == reason and reason in REASONS.values(), (label, row)
        assert listed_row == [str(row[0])] + [v or "" for v in row[1:]], (label, listed_row, row)

    information = dict((row[0], row[1]) for row in book["Informacje"].iter_rows(values_only=True))
    assert information["wiersze do poprawy"] == len(expected), label
    records = len(lines_of(points)) - lines_of(points).index("****") - 1
    assert information["rekordy punktów policzone"] == records, (label, information)
    assert information["rozmiar pliku punktów (bajty)"] == len(points.encode("cp1250")), label
    ticked = [v for k, v in book["Informacje"].iter_rows(values_only=True) if k == "atrybut zaznaczony"]
    assert ticked == list(tables), label
    return len(expected)


def large_points():
    """Over a megabyte of records, with records to fix near the start, in
    the middle and near the end, so that both halves of a two-thread tally
    have some."""
    parcels = "".join("%d-%d\nx\n2\nP%d 0 0\nP%d 0 0\nx\n" % (i % 7 + 1, i, i, i + 1) for i in range(4000))
    head = "NR,,1,\nZNAK,,5,\nKOD,,5,\nOPIS,,0,\n**\nZNAK,1,kamień,\nZNAK,2,rurka,\nKOD,7,siedem,\n****\n"
    records = []
    for i in range(40000):
        if i % 5000 == 17:
            records.append("Q%d,1,7,poza" % i)
        elif i % 5000 == 2500:
            records.append("P%d,9,7,zły znak" % (i % 4000))
        elif i % 5000 == 4000:
            records.append("P%d,1" % (i % 4000))
        else:
            records.append("P%d,%d,7,opis punktu numer %d" % (i % 4000, i % 2 + 1, i))
    points = head + "\n".join(records) + "\n"
    assert len(points) > 1 << 20  # the size from which two threads count
    return parcels, points


def totals_past_32_bits():
    """One point in a parcel of each of 47,000 districts, named by 47,000
    records: a total of 2,209,000,000, past 2^31 - 1."""
    parcels = "".join("%d-1\nx\n1\nP 0 0\nx\n" % district for district in range(1, 47001))
    points = "NR,,1,\nZNAK,,5,\n**\nZNAK,1,kamień,\n****\n" + "P,1\n" * 47000
    return parcels, points


ONE_PARCEL = "1-1\nx\n1\nP1 0 0\nx\n"


def hostile_points():
    """Records to fix whose texts take the most XML in a cell: control
    bytes, entities and letters beyond ASCII."""
    head = "NR,,1,\nZNAK,,5,\nOPIS,,0,\n**\nZNAK,1,kamień,\n****\n"
    hostile = "\x01\x1f&<>ąę" + "\x02&<ś" * 30
    records = ["P1,%s%d,%s" % (hostile, i, hostile) if i % 2 else "H%s%d,1,%s" % (hostile, i, hostile)
               for i in range(3000)]
    return head + "\n".join(records) + "\n", 3000


def many_attributes_points():
    """Twenty thousand coded attributes without a dictionary: each a row of
    "Informacje", none a sheet."""
    head = "NR,,1,\n" + "".join("A%05d,,5,\n" % i for i in range(20000)) + "**\n****\n"
    return head + "H1\n", 1


def check_past_the_grid():
    """A workbook of an attribute with more codes than a sheet has columns
    fails, naming the sheet and the limit, and the earlier workbook stays;
    the text report of the same files is written."""
    head = "NR,,1,\nZNAK,,5,\n**\n" + "".join("ZNAK,%d,opis %d,\n" % (i, i) for i in range(17000)) + "****\n"
    points = head + "".join("P1,%d\n" % (i * 7) for i in range(300))
    with tempfile.TemporaryDirectory() as folder:
        for name, data in (("Dzialki.edz", ONE_PARCEL), ("Punkty.acs", points)):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data.encode("cp1250"))
        with open(os.path.join(folder, "w.xlsx"), "wb") as f:
            f.write(b"earlier workbook")
        said = run(["-A", "-f", "xlsx", "-o", "w.xlsx"], folder, status=1)
        assert said == ("zestawnica-cli: w.xlsx: arkusz \u201eZNAK\u201d: kodów jest 17000, a w wierszu arkusza "
                        "mieści się najwyżej 16382 (16384 kolumny z \u201eobręb\u201d i \u201erazem\u201d)\n"), said
        with open(os.path.join(folder, "w.xlsx"), "rb") as f:
            assert f.read() == b"earlier workbook"
        run(["-A", "-o", "t.txt"], folder)
        with open(os.path.join(folder, "t.txt"), "rb") as f:
            _, tables = parse_report(f.read().decode("cp1250"))
        assert tables["ZNAK"][3][-1] == 300, tables["ZNAK"][3][-1]


def main():
    cases = []
    for folder in ("tests/fixtures/report_example", "examples"):
        with open(os.path.join(SOURCE, folder, "Dzialki.edz"), "rb") as f:
            parcels = f.read().decode("cp1250")
        with open(os.path.join(SOURCE, folder, "Punkty.acs"), "rb") as f:
            points = f.read().decode("cp1250")
        cases.append((folder, parcels, points))
    cases.append(("large",) + large_points())
    for label, parcels, points in cases:
        for end in ("\n", "\r", "\r\n"):
            found = check(with_line_ends(parcels, end), with_line_ends(points, end), "%s %r" % (label, end))
            assert found > 0, label
    check(*totals_past_32_bits(), "totals past 32 bits", grand_total=2209000000)
    check_past_the_grid()
    # A workbook made with just the room for temporary files that the tool
    # asks comes out whole.
    if os.geteuid() == 0 and subprocess.run(["unshare", "--mount", "true"]).returncode == 0:
        for label, (points, fixes) in (("hostile texts", hostile_points()),
                                       ("many attributes", many_attributes_points())):
            assert check(ONE_PARCEL, points, label, bound_room=True) == fixes, label
    print("ok")


main()
