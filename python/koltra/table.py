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
from .files import failure, replacing, staying_alive

# The largest line or column number: tables count them in 16 bits.
MAX_INDEX = 0xFFFF
# The most columns a table holds: the column count is 16 bits.
MAX_COLUMNS = 0xFFFF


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
        return _signed(int(line)), _signed(int(column))  # int subclasses such as IntEnum
    raise TypeError(f"a table is indexed by (line, column), two ints, not {key!r}")


class Table:
    def __init__(self, lines=0, columns=1, *, handle=None):
        """A new table of `lines` lines (0 to 65535) and `columns` columns (0 to 65535),
        or the object for `handle`, a table the program owns from now on."""
        if handle is None:
            check_number(lines, 0, MAX_INDEX, "lines")
            check_number(columns, 0, MAX_COLUMNS, "columns")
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
        with replacing(path) as target, staying_alive():
            name = target.library_name()
            _library.system_errno(0)
            if exports.ITABWRITE(self._handle, name, 1, 0) != 0:
                raise failure(os.fsdecode(path), "the library could not write the file")
            expected = 9 + len(widths) + sum(widths)
            if target.replaces and os.path.getsize(target.path) != expected:
                raise KoltraFileError(None, "the file was not written whole", os.fsdecode(path))
