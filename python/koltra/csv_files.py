"""Standard CSV (RFC 4180) files to and from tables.

A field may be quoted; inside quotes a separator, a CR or LF and a doubled quote ("")
are text. Text files are UTF-8 unless named otherwise, and the cells hold Windows-1252
(see charset.py). Rows of unequal length keep every field: the table takes the widest
row. What cannot become a table without loss (a NUL byte, a malformed quote, a
character Windows-1252 lacks, a cell or table beyond the libraries' limits) raises
FormatError naming the line and column; nothing is cut silently.

`legacy=True` reads with the library's own rules instead (see read()): right for files
the old programs wrote, where a quote at the start of a field is text.
"""
import csv
import io
import os

from . import _library
from ._library import exports
from .charset import decode_file, encode_file, from_table, to_table
from .errors import FormatError
from .files import open_input, replacing
from .library_reader import read_library
from .table import MAX_COLUMNS, MAX_INDEX, Kind, Table, _bytes, _signed

# A cell's longest text, in bytes (a counted string's signed 16-bit length).
MAX_CELL = 0x7FFF


def _separator_text(separator):
    separator = from_table(_bytes(separator))
    if len(separator) != 1 or separator in '"\r\n':
        raise ValueError(f"the separator is one character other than a quote, CR or LF, not {separator!r}")
    return separator


def _records(text, separator, filename):
    """The records of CSV `text`, each a list of str, with the line each starts on."""
    reader = csv.reader(io.StringIO(text, newline=""), delimiter=separator, quotechar='"',
                        doublequote=True, strict=True, skipinitialspace=False)
    records, line = [], 1
    try:
        for record in reader:
            records.append((line, record))
            line = reader.line_num + 1
    except csv.Error as error:
        # Named by the line its record starts on: where an unclosed quote opened.
        raise FormatError(filename, f"not standard CSV: {error}", line) from None
    return records


def _field(value, separator):
    """One field of a record: quoted when it holds the separator, a quote, CR or LF,
    which would otherwise end it or the record on the way back."""
    if separator in value or '"' in value or "\r" in value or "\n" in value:
        return '"' + value.replace('"', '""') + '"'
    return value


def read_csv(path, *, separator=",", encoding="utf-8", headings=False, legacy=False, data=None):
    """A table of the CSV file `path`: its records from line 1, or with `headings` the
    first record in the title line 0 and the others from line 1. `encoding` is the
    file's ("cp1252" or "latin-1" for bytes taken as they are). With `legacy` the
    library's reader takes the file (Kind.SEPARATED or TITLED, bytes as they are).
    `data` is the file's content when the caller has read it already. Raises
    KoltraFileError (an OSError) when the file cannot be read and FormatError (a
    ValueError too) where its content cannot become a table whole: its `line` is the
    file's line (where the record starts), its `column` the character's place in that
    line, or for a field too long the field's number."""
    filename = os.fsdecode(path)
    if data is None:
        data = open_input(path)
    if legacy:
        return read_library(path, Kind.TITLED if headings else Kind.SEPARATED, _bytes(separator), 0, data)
    separator = _separator_text(separator)
    text = decode_file(data, encoding, filename)
    nul = text.find("\0")
    if nul >= 0:
        line = text.count("\n", 0, nul) + 1
        raise FormatError(filename, "a NUL byte, which no cell can hold", line,
                          nul - text.rfind("\n", 0, nul))
    records = _records(text, separator, filename)
    titles = records.pop(0)[1] if headings and records else None
    columns = max([len(r) for _, r in records] + [len(titles or ()), 1])
    if len(records) > MAX_INDEX:
        raise FormatError(filename, f"{len(records)} records; a table holds at most {MAX_INDEX} lines")
    if columns > MAX_COLUMNS:
        wide = next(line for line, r in ([(1, titles)] if titles else []) + records if len(r) == columns)
        raise FormatError(filename, f"{columns} fields; a table holds at most {MAX_COLUMNS} columns", wide)
    for line, record in ([(1, titles)] if titles else []) + records:
        for column, cell in enumerate(record, 1):
            if len(cell) > MAX_CELL:
                raise FormatError(filename, f"a field of {len(cell)} characters; a cell holds at most "
                                  f"{MAX_CELL} bytes", line, column)
    table = Table(len(records), columns)
    try:
        if table.columns != columns or table.lines != len(records):
            raise FormatError(filename, f"{len(records)} lines of {columns} columns do not fit in a table")
        put = exports.ITABPUT.raw
        handle = table._handle
        rows = enumerate((r for _, r in records), 1)
        if titles:
            rows = [(0, titles)] + list(rows)
        with _library.lock:
            for line, record in rows:
                line = _signed(line)
                for column, cell in enumerate(record, 1):
                    if cell:
                        put(handle, line, column, to_table(cell))
    except BaseException:
        table.close()
        raise
    return table


def write_csv(table, path, *, separator=",", encoding="utf-8", headings=False, line_end="\r\n"):
    """Writes lines 1 to the last of `table` as standard CSV, fields quoted when they
    hold a separator, quote, CR or LF (and a lone empty field, so that its line is not
    blank); with `headings` the title line 0 comes first. The file is replaced only
    once it is written whole; a character `encoding` lacks raises FormatError naming
    the table's line and column."""
    filename = os.fsdecode(path)
    separator = _separator_text(separator)
    first = 0 if headings else 1
    lines = [(line, table.row(line)) for line in range(first, table.lines + 1)]
    records = []
    for _, row in lines:
        record = separator.join(_field(from_table(cell), separator) for cell in row)
        records.append(record or '""')  # a lone empty field, not a blank line
    text = "".join(record + line_end for record in records)
    try:
        data = encode_file(text, encoding, filename)
    except FormatError:
        # Name the table's cell rather than the place in the CSV text.
        for line, row in lines:
            for column, cell in enumerate(row, 1):
                try:
                    encode_file(from_table(cell), encoding)
                except FormatError as error:
                    raise type(error)(filename, error.reason, line, column) from None
        raise
    with replacing(path) as target, open(target.path, "wb") as stream:
        stream.write(data)
