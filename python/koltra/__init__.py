"""KOLTRA from Python, through ctypes and nothing else.

    import koltra
    with koltra.Table.from_rows([[b"B", b"2"], [b"a", b"10"]]) as t:
        t.sort(1)                      # smart order: a before B
        print(t.rows())

Every export of both libraries is `koltra.exports.NAME`, declared from the C headers:
texts are bytes, a host string result comes back as bytes, a number beyond 16 or 32
bits raises OverflowError and a text with a NUL byte ValueError. A runtime error the
libraries raise (420, 51, 290, 17) raises a KoltraError subclass that keeps its number.
Tables hold Windows-1252 bytes: decode()/encode() move between them and str.
read() takes a file as the command-line tool does (standard CSV, UTF-8; `legacy=True`
for the library's own rules), read_csv() and Table.write_csv() standard CSV,
Table.to_xlsx() writes a workbook. The libraries are found through KOLTRA_LIB_DIR,
then where they were installed.
"""
from ._library import exports, host_text
from .charset import from_table as decode, to_table as encode
from .csv_files import read_csv
from .errors import (DiskFullError, EncodingError, FormatError, InvalidDateError, InvalidHandleError,
                     KoltraError, KoltraFileError, LineInsertionError, UnknownRuntimeError)
from .reading import read, separator_for
from .table import Kind, Table

__all__ = ["DiskFullError", "EncodingError", "FormatError", "InvalidDateError", "InvalidHandleError",
           "Kind", "KoltraError", "KoltraFileError", "LineInsertionError", "Table", "UnknownRuntimeError",
           "decode", "encode", "exports", "latin1", "read", "read_csv", "separator_for", "text"]
__version__ = "0.2.0"


def latin1(value):
    """A str as Latin-1 bytes."""
    return value.encode("latin-1")


def text(value):
    """Latin-1 bytes as a str."""
    return value.decode("latin-1")
