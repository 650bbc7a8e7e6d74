"""Reading a file into a table by the library's own rules (ITABREAD), with what the
library would pass over in silence turned into errors: a missing file's reason, a NUL
byte that would end its line early, a binary table file cut short or longer than its
header says, plain lines beyond the ones read, a line too long for the reader's buffer.
"""
import os

from ._library import check_number, exports
from .errors import FormatError
from .files import dos_name, host_path, open_input
from .table import Kind, Table, _bytes

def read_library(path, kind, separator, strip=0, data=None):
    """A table of the file `path` read by ITABREAD in `kind` (a Kind) with the
    `separator` byte and `strip` mode; `data` is the file's content when the caller has
    read it already. An empty text file gives a table of no lines, a file of only a
    title line (Kind.TITLED) a table of no lines under those titles."""
    filename = os.fsdecode(path)
    if data is None:
        data = open_input(path)  # the system's reason for a missing or unreadable file
    kind = Kind(kind)
    separator = _bytes(separator)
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
