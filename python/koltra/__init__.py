"""KOLTRA from Python, through ctypes and nothing else.

    import koltra
    with koltra.Table.from_rows([[b"B", b"2"], [b"a", b"10"]]) as t:
        t.sort(1)                      # smart order: a before B
        print(t.rows())

Every export of both libraries is `koltra.exports.NAME`, declared from the C headers:
texts are bytes (use latin1()/text() to move between bytes and str), a host string
result comes back as bytes, and a runtime error the libraries raise (420, 51, 290, 17)
raises KoltraError. The libraries are found through KOLTRA_LIB_DIR, then where they
were installed.
"""
from ._library import KoltraError, exports, host_text
from .table import Table, read

__all__ = ["KoltraError", "Table", "exports", "latin1", "read", "text"]
__version__ = "0.1.0"


def latin1(value):
    """A str as the Latin-1 bytes the libraries take."""
    return value.encode("latin-1")


def text(value):
    """Latin-1 bytes from the libraries as a str."""
    return value.decode("latin-1")
