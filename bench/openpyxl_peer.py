"""The peer of the bridge benchmark: writes the cells of a table file to an .xlsx
workbook with openpyxl in write-only mode, laid out as the bridge's sheet saves them
(headings in row 1, an empty first column, widths of the longest text plus four).

Usage: openpyxl_peer.py CELLS OUT ROUNDS
CELLS holds one table line per line, its cells separated by tabs, line 0 first, in
Latin-1. Texts that are plain numbers are given as numbers. Reading the file and
choosing the numbers happen before the clock starts; each round then times the
workbook's creation, the rows and the save, and prints its CPU seconds.
"""
import re
import sys
import time

from openpyxl import Workbook
from openpyxl.utils import get_column_letter

PLAIN = re.compile(r"^[+-]?(?=.)\d*\.?\d*$")


def main():
    cells_path, out, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(cells_path, encoding="latin-1", newline="") as f:
        lines = [line.rstrip("\n").split("\t") for line in f]
    headings, body = lines[0], lines[1:]
    rows = [[None] + [float(c) if PLAIN.match(c) and c != "." else (0.0 if c == "." else (c or None)) for c in line]
            for line in body]
    widths = [max(len(line[i]) for line in lines) + 4 for i in range(len(headings))]
    for _ in range(rounds):
        start = time.process_time()
        book = Workbook(write_only=True)
        sheet = book.create_sheet("Sheet1")
        for i, w in enumerate(widths, start=2):
            sheet.column_dimensions[get_column_letter(i)].width = w
        sheet.append([None] + headings)
        for row in rows:
            sheet.append(row)
        book.save(out)
        print(time.process_time() - start, flush=True)


if __name__ == "__main__":
    main()
