"""read(): a file into a table as the command-line tool reads it.

The kind comes from the file (its magic number makes it a binary table file, anything
else separated text) and the separator from its name (separator_for), unless given.
Separated text is standard CSV and text is UTF-8 unless told otherwise; `legacy=True`
takes the library's own rules and bytes as they are (library_reader.py).
"""
import os

from ._library import check_number
from .charset import bytes_as_is, decode_file, to_table
from .csv_files import read_csv
from .errors import EncodingError
from .files import open_input
from .library_reader import read_library
from .table import Kind


def separator_for(path):
    """The separator of a separated text file by its name, as the command-line tool
    picks it: "," for .csv (in any case), otherwise ";" (.txt, .tab, anything else)."""
    return b"," if os.fsdecode(path).lower().endswith(".csv") else b";"


def read(path, kind=None, separator=None, strip=0, *, encoding="utf-8", legacy=False):
    """A table read from `path`. `kind` (a Kind, or its number): LINES, BINARY,
    SEPARATED or TITLED; without it a file starting with the binary table file's magic
    number is BINARY, any other SEPARATED. `separator` (one character) defaults by the
    name. `strip` removes spaces from plain lines (1 leading, 2 trailing, 3 both, 4-7
    every one). Text is in `encoding` (see charset.py); separated text is standard CSV
    (read_csv). With `legacy` every kind is read by the library's own rules, bytes as
    they are. Raises KoltraFileError (an OSError, with errno and filename where the
    system gave a reason) or FormatError (naming line and column where it can)."""
    data = open_input(path)
    if kind is None:
        kind = Kind.BINARY if data[:2] == b"\xcb\x1a" else Kind.SEPARATED
    if type(kind) is not Kind and kind not in {k.value for k in Kind}:
        raise ValueError(f"no read kind {kind!r}; one of {', '.join(k.name for k in Kind)}")
    kind = Kind(kind)
    if separator is None:
        separator = separator_for(path)
    check_number(strip, 0, 7, "strip")
    if legacy or kind == Kind.BINARY:
        return read_library(path, kind, separator, strip, data)
    if kind in (Kind.SEPARATED, Kind.TITLED):
        if isinstance(separator, bytes):
            separator = separator.decode("latin-1")
        return read_csv(path, separator=separator, encoding=encoding, headings=kind == Kind.TITLED,
                        data=data)
    table = read_library(path, kind, b";", strip, data)
    if not bytes_as_is(encoding):
        _transcode_lines(table, encoding, os.fsdecode(path))
    return table


def _transcode_lines(table, encoding, filename):
    """Turns each line of a Kind.LINES table from `encoding` into Windows-1252."""
    try:
        for line in range(1, table.lines + 1):
            cell = table[line, 1]
            if any(b >= 0x80 for b in cell):
                try:
                    table[line, 1] = to_table(decode_file(cell, encoding))
                except EncodingError as error:
                    raise EncodingError(filename, error.reason, line, error.column) from None
    except BaseException:
        table.close()
        raise
