"""The exceptions the package raises for the libraries and for the files it handles.

Everything derives from KoltraError. A runtime error a library raised keeps its number
(`number`) and has a class of its own. A failure that involves a file is also an
OSError: `errno`, `strerror` and `filename` are set where they are known, and the usual
OSError subclasses (FileNotFoundError, PermissionError, ...) match it, so a program may
catch either the package's class or the system's. A file whose content cannot become a
table raises FormatError, which is also a ValueError and names the line and column.
"""
import errno as _errno
import os


class KoltraError(Exception):
    """Base of every error of the package; `number` is the runtime error's number, or
    None for an error found by the package itself."""

    number = None


class InvalidHandleError(KoltraError):
    """Runtime error 420: a zero or deleted table handle."""

    number = 420


class LineInsertionError(KoltraError):
    """Runtime error 51: a line could not be inserted."""

    number = 51


class InvalidDateError(KoltraError, ValueError):
    """Runtime error 290: a date that does not exist in a day count."""

    number = 290


class UnknownRuntimeError(KoltraError):
    """A runtime error number the package has no class for."""

    def __init__(self, number):
        self.number = number
        super().__init__(f"runtime error {number}")


class KoltraFileError(KoltraError, OSError):
    """A file could not be read or written. `errno` and `strerror` give the system's
    reason when there is one (None otherwise), `filename` the file as named."""

    def __str__(self):
        where = f"{self.filename!r}: " if self.filename is not None else ""
        return where + (self.strerror or "")


class DiskFullError(KoltraFileError):
    """No space left on the device; `number` is 17 when it is the runtime error of a
    user who gave up at the library's disk-full prompt."""

    def __init__(self, filename=None, number=None):
        super().__init__(_errno.ENOSPC, os.strerror(_errno.ENOSPC), filename)
        self.number = number


class FormatError(KoltraFileError, ValueError):
    """A file's content cannot become a table, or a table cannot be written in a
    format, without losing something. `line` and `column` (from 1) say where, when
    known; `reason` says what."""

    def __init__(self, filename, reason, line=None, column=None):
        where = ""
        if line is not None:
            where = f"line {line}" + (f", column {column}" if column is not None else "") + ": "
        super().__init__(None, where + reason, filename)
        self.reason, self.line, self.column = reason, line, column


class EncodingError(FormatError):
    """A character has no place in the other side's character set (a table holds
    Windows-1252; a text file holds the encoding it was named with)."""


# The system's own subclasses, joined with KoltraFileError so that both match.
class KoltraFileNotFoundError(KoltraFileError, FileNotFoundError):
    pass


class KoltraPermissionError(KoltraFileError, PermissionError):
    pass


class KoltraIsADirectoryError(KoltraFileError, IsADirectoryError):
    pass


class KoltraNotADirectoryError(KoltraFileError, NotADirectoryError):
    pass


_BY_ERRNO = {
    _errno.ENOENT: KoltraFileNotFoundError,
    _errno.EACCES: KoltraPermissionError,
    _errno.EPERM: KoltraPermissionError,
    _errno.EISDIR: KoltraIsADirectoryError,
    _errno.ENOTDIR: KoltraNotADirectoryError,
}


def file_error(number, filename, strerror=None):
    """The KoltraFileError for a system error number (its OSError subclass too)."""
    if number == _errno.ENOSPC:
        return DiskFullError(filename)
    return _BY_ERRNO.get(number, KoltraFileError)(number, strerror or os.strerror(number), filename)


def from_os_error(error, filename=None):
    """The KoltraFileError for an OSError raised while handling `filename`."""
    return file_error(error.errno, filename if filename is not None else error.filename, error.strerror)


_RUNTIME_ERRORS = {
    420: (InvalidHandleError, "invalid table handle"),
    51: (LineInsertionError, "line insertion failed"),
    290: (InvalidDateError, "invalid date"),
}


def runtime_error(number):
    """The exception for a runtime error number the libraries raised."""
    if number == 17:
        return DiskFullError(number=17)
    if number in _RUNTIME_ERRORS:
        cls, message = _RUNTIME_ERRORS[number]
        return cls(f"runtime error {number}: {message}")
    return UnknownRuntimeError(number)
