"""Tables as Python objects.

A Table owns its handle: `with koltra.Table(lines, columns) as t:` deletes it at the
end, and so does close(). Cells are bytes (Latin-1 text); a str is encoded as Latin-1
on the way in. Lines and columns are numbered from 1; line 0 holds the titles.
"""
import ctypes

from ._library import exports


def _bytes(value):
    if isinstance(value, bytes):
        return value
    if isinstance(value, str):
        return value.encode("latin-1")
    raise TypeError(f"a cell takes bytes or str, not {type(value).__name__}")


class Table:
    def __init__(self, lines=0, columns=1, *, handle=None):
        if handle is None:
            handle = exports.ITABNEW(lines, columns)
            if not handle:
                raise MemoryError("no table could be allocated")
        self._handle = ctypes.c_void_p(handle)

    @classmethod
    def from_rows(cls, rows, titles=None):
        """A table holding `rows` (sequences of bytes or str) from line 1, and `titles`
        in line 0 when given."""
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
        if self._handle.value:
            exports.ITABDELETE(ctypes.byref(self._handle))
            self._handle.value = None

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
        line, column = key
        return exports.ITABGET(self._handle, line, column)

    def __setitem__(self, key, value):
        line, column = key
        if isinstance(value, bool):
            raise TypeError("a cell takes bytes, str, int or float")
        if isinstance(value, int):
            exports.ITABPUTLONG(self._handle, line, column, value)
        elif isinstance(value, float):
            exports.ITABPUTREAL(self._handle, line, column, ctypes.byref(ctypes.c_double(value)))
        else:
            exports.ITABPUT(self._handle, line, column, _bytes(value))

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
        key = -column if descending else column
        (exports.ITABSMARTSORT if smart else exports.ITABFASTSORT)(self._handle, key)

    def write(self, path, binary=True):
        """Writes the table to `path`: a binary table file, or lines of text with the
        cells of a line joined by nothing. Raises OSError when the file could not be
        written whole."""
        if exports.ITABWRITE(self._handle, _bytes(path), 1 if binary else 0, 0) != 0:
            raise OSError(f"could not write {path}")


def read(path, kind=2, separator=b";", strip=0):
    """A table read from `path`: kind 0 plain lines, 1 a binary table file, 2 separated
    fields, 4 separated fields under a title line. Raises OSError when nothing could be
    read."""
    separator = _bytes(separator)
    if len(separator) != 1:
        raise ValueError("the separator is one byte")
    handle = exports.ITABREAD(_bytes(path), kind, separator[0] | (strip & 7) << 8)
    if not handle:
        raise OSError(f"could not read {path}")
    return Table(handle=handle)
