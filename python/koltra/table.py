"""Tables as Python objects.

A Table owns its handle. The table is deleted when the object is collected, when
close() is called, or at the end of `with koltra.Table(lines, columns) as t:`, once
whichever comes first. Cells are bytes (Windows-1252 text); a str is encoded on the
way in. Lines and columns are numbered from 1; line 0 holds the titles.
"""
import ctypes
import enum
import os
import weakref

from . import _library
from ._library import check_number, check_text, exports
from .charset import to_table
from .errors import FormatError, KoltraFileError
from .files import dos_name, host_path, open_input, replacing

# The largest line or column number: tables count them in 16 bits.
MAX_INDEX = 0xFFFF


class Kind(enum.IntEnum):
    """How read() takes a file: the read kinds of ITABREAD."""

    LINES = 0       # each line into column 1
    BINARY = 1      # the binary table file that write(binary=True) writes
    SEPARATED = 2   # fields at a separator; the first line gives the columns
    TITLED = 4      # as SEPARATED, the first line going to the title line 0


def _bytes(value):
    if type(value) is bytes:
        if 0 in value:
            check_text(value, "a cell")
        return value
    if isinstance(value, (bytes, bytearray)):
        return check_text(bytes(value), "a cell")
    if isinstance(value, str):
        try:
            return check_text(to_table(value), "a cell")
        except UnicodeEncodeError as error:
            raise ValueError(f"{value[error.start]!r} has no place in Windows-1252") from None
    raise TypeError(f"a cell takes bytes or str, not {type(value).__name__}")


def _signed(number):
    """A number 0..65535 as the signed 16-bit value with its bits."""
    return number - 0x10000 if number > 0x7FFF else number


def _index(key):
    """(line, column) of a table index, each 0..65535, as the signed 16-bit values the
    exports take."""
    if type(key) is tuple and len(key) == 2:
        line, column = key
        if type(line) is int and type(column) is int and 0 <= line <= MAX_INDEX and 0 <= column <= MAX_INDEX:
            return _signed(line), _signed(column)
        check_number(line, 0, MAX_INDEX, "a line")
        check_number(column, 0, MAX_INDEX, "a column")
    raise TypeError(f"a table is indexed by (line, column), two ints, not {key!r}")


class Table:
    def __init__(self, lines=0, columns=1, *, handle=None):
        """A new table of `lines` lines (0 to 65535) and `columns` columns (0 to 8187,
        what one line block holds), or the object for `handle`, a table the program owns
        from now on."""
        if handle is None:
            check_number(lines, 0, MAX_INDEX, "lines")
            check_number(columns, 0, MAX_INDEX, "columns")
            handle = exports.ITABNEW(_signed(lines), _signed(columns))
            if not handle:
                raise MemoryError("no table could be allocated")
        self._handle = ctypes.c_void_p(handle)
        # The finalizer holds the handle's box, not the object; it runs once, from
        # close(), from collection or at interpreter exit, whichever is first.
        self._finalizer = weakref.finalize(self, _library.delete_table, self._handle)

    @classmethod
    def from_rows(cls, rows, titles=None):
        """A table holding `rows` (sequences of bytes or str) from line 1, and `titles`
        in line 0 when given; the widest row gives the columns."""
        rows = [list(r) for r in rows]
        columns = max([len(r) for r in rows] + [len(titles or ())] + [1])
        table = cls(len(rows), columns)
        try:
            if titles:
                for column, value in enumerate(titles, 1):
                    table[0, column] = value
            for line, row in enumerate(rows, 1):
                for column, value in enumerate(row, 1):
                    table[line, column] = value
        except BaseException:
            table.close()
            raise
        return table

    @property
    def handle(self):
        """The handle the libraries know the table by (an int), 0 once closed."""
        return self._handle.value or 0

    def close(self):
        """Deletes the table; later calls do nothing."""
        self._finalizer()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    @property
    def lines(self):
        return exports.ITABGETNUMLINES(self._handle) & 0xFFFF

    @property
    def columns(self):
        return exports.ITABGETNUMCOLUMNS(self._handle) & 0xFFFF

    def __len__(self):
        return self.lines

    def __getitem__(self, key):
        line, column = _index(key)
        return exports.ITABGET.unchecked(self._handle, line, column)

    def __setitem__(self, key, value):
        line, column = _index(key)
        if isinstance(value, bool):
            raise TypeError("a cell takes bytes, str, int or float, not bool")
        if isinstance(value, int):
            check_number(value, -0x80000000, 0x7FFFFFFF, "an int cell")
            exports.ITABPUTLONG.unchecked(self._handle, line, column, value)
        elif isinstance(value, float):
            exports.ITABPUTREAL(self._handle, line, column, ctypes.byref(ctypes.c_double(value)))
        else:
            exports.ITABPUT.unchecked(self._handle, line, column, _bytes(value))

    def row(self, line):
        """The cells of columns 1 to the last as a list of bytes."""
        return [self[line, column] for column in range(1, self.columns + 1)]

    def __iter__(self):
        for line in range(1, self.lines + 1):
            yield self.row(line)

    def rows(self):
        return list(self)

    def sort(self, column, smart=True, descending=False):
        """Sorts lines 1 to the last by `column`: smart order (numbers by value, letters
        without regard to case and accent) or byte order."""
        check_number(column, 1, 0x7FFF, "column")
        key = -column if descending else column
        (exports.ITABSMARTSORT if smart else exports.ITABFASTSORT)(self._handle, key)

    def write(self, path, binary=True, separator=b""):
        """Writes lines 1 to the last to `path`: a binary table file (every cell at most
        255 bytes), or lines of text, each the cells of columns 1 to the last joined by
        `separator` (nothing by default) and ended by CR LF. The file is replaced only
        once it is written whole. Raises FormatError for a cell the binary file cannot
        hold and KoltraFileError (an OSError) when the file cannot be written."""
        if binary:
            self._write_binary(path)
        else:
            separator = _bytes(separator)
            with replacing(path) as target, open(target.path, "wb") as out:
                for row in self:
                    out.write(separator.join(row) + b"\r\n")

    def write_csv(self, path, **options):
        """Writes the table as standard CSV; see csv_files.write_csv for the options
        (separator, encoding, headings, line_end)."""
        from .csv_files import write_csv
        write_csv(self, path, **options)

    def to_xlsx(self, path, headings=False):
        """Writes the table to an .xlsx workbook, every cell as text; with `headings`
        the title line 0 is the heading row (see xlsx.py)."""
        from .xlsx import to_xlsx
        to_xlsx(self, path, headings)

    def _write_binary(self, path):
        widths = [len(cell) for row in self for cell in row]
        if any(w > 255 for w in widths):
            for line, row in enumerate(self, 1):
                for column, cell in enumerate(row, 1):
                    if len(cell) > 255:
                        raise FormatError(os.fsdecode(path), f"a cell of {len(cell)} bytes; "
                                          "a binary table file holds at most 255", line, column)
        with replacing(path) as target:
            if exports.ITABWRITE(self._handle, target.library_name(), 1, 0) != 0:
                raise KoltraFileError(None, "the library could not write the file", os.fsdecode(path))
            expected = 9 + len(widths) + sum(widths)
            if target.replaces and os.path.getsize(target.path) != expected:
                raise KoltraFileError(None, "the file was not written whole", os.fsdecode(path))


# What the tool takes a text table's separator from: the name's extension.
SEPARATORS = {".csv": b",", ".tsv": b"\t"}
DEFAULT_SEPARATOR = b";"


def separator_for(path):
    """The separator of a separated text file by its name: "," for .csv, a tab for
    .tsv, otherwise ";" (.txt, .tab, anything else), as the command-line tool picks."""
    extension = os.path.splitext(os.fsdecode(path))[1].lower()
    return SEPARATORS.get(extension, DEFAULT_SEPARATOR)


def read(path, kind=None, separator=None, strip=0):
    """A table read from `path` by the library's own rules (Kind: LINES, BINARY,
    SEPARATED, TITLED; plain numbers are taken too). Without a kind, a file starting
    with the binary table file's magic number is read as BINARY, any other as
    SEPARATED; without a separator it comes from the name (separator_for). An empty
    file gives a table of no lines. Raises KoltraFileError (an OSError, with errno and
    filename where the system gave a reason) or FormatError when nothing could be read.
    For standard CSV use read_csv()."""
    filename = os.fsdecode(path)
    data = open_input(path)  # the system's reason for a missing or unreadable file
    if kind is None:
        kind = Kind.BINARY if data[:2] == b"\xcb\x1a" else Kind.SEPARATED
    if int(kind) not in {k.value for k in Kind}:
        raise ValueError(f"no read kind {kind!r}; one of {', '.join(k.name for k in Kind)}")
    kind = Kind(kind)
    separator = separator_for(path) if separator is None else _bytes(separator)
    if len(separator) != 1:
        raise ValueError("the separator is one byte")
    check_number(strip, 0, 7, "strip")
    if not data and kind != Kind.BINARY:
        return Table(0, 1)
    if kind == Kind.BINARY:
        _check_binary(data, filename)
    else:
        _check_no_nul(data, filename)
    name = dos_name(host_path(path))
    handle = exports.ITABREAD(name, int(kind), separator[0] | strip << 8)
    if not handle and kind == Kind.TITLED and data.rstrip(b"\r\n").count(b"\n") == 0:
        return _titles_only(name, separator[0])
    if not handle:
        raise FormatError(filename, _why_unread(data, kind))
    table = Table(handle=handle)
    if kind == Kind.LINES and table.lines == LINES_READ:
        lines = data.count(b"\n") + (0 if data.endswith(b"\n") else 1)
        if lines > LINES_READ:
            table.close()
            raise FormatError(filename, f"{lines} lines; plain lines are read up to {LINES_READ}")
    return table


# The most lines Kind.LINES reads; the library leaves the rest.
LINES_READ = 16128


def _titles_only(name, separator):
    """A table of no lines whose titles are the only line of the file `name`."""
    with Table(handle=exports.ITABREAD(name, int(Kind.SEPARATED), separator)) as first:
        table = Table(0, first.columns)
        for column, cell in enumerate(first.row(1), 1):
            table[0, column] = cell
        return table


def _check_binary(data, filename):
    """FormatError unless `data` holds exactly the cells its header announces: the
    library would leave the missing ones empty without a word."""
    if len(data) < 9 or data[:2] != b"\xcb\x1a":
        return  # the library refuses it; _why_unread says why
    columns, lines = int.from_bytes(data[3:5], "little"), int.from_bytes(data[5:7], "little")
    at, end = 9, len(data)
    for line in range(1, lines + 1):
        for column in range(1, columns + 1):
            if at >= end or at + 1 + data[at] > end:
                raise FormatError(filename, f"cut short: the header announces {lines} lines of "
                                  f"{columns} columns", line, column)
            at += 1 + data[at]
    if at != end:
        raise FormatError(filename, f"{end - at} bytes after the last of {lines} lines of {columns} columns")


def _check_no_nul(data, filename):
    """FormatError naming the line and column of a NUL byte, which ends a text early in
    the library and would drop the rest of its line."""
    at = data.find(b"\0")
    if at >= 0:
        raise FormatError(filename, "a NUL byte, which no cell can hold", data.count(b"\n", 0, at) + 1,
                          at - data.rfind(b"\n", 0, at))


def _why_unread(data, kind):
    if kind == Kind.BINARY:
        if data[:2] != b"\xcb\x1a":
            return "not a binary table file (no magic number CB 1A)"
        return "a binary table file without lines, or cut short"
    longest = max(len(line) - line.endswith(b"\r") for line in data.split(b"\n"))
    if longest + 1 > 32000:
        return f"a line of {longest} bytes; lines are read up to 31 999 bytes"
    return "more lines or columns than a table holds (65 535 lines)"
