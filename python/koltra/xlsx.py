"""A table as an .xlsx workbook, through the spreadsheet DLL's own operations.

Every cell goes into the sheet as text, so that "002272", "+5" or "2.0" open as they
were written and not as the numbers 2272, 5 and 2. Line 0 of the table becomes the
column headings only when asked; without headings the workbook has no heading row or
column. Each column is as wide as its longest text plus four characters.
"""
import ctypes
import os

from . import _library
from .errors import KoltraFileError
from .files import replacing

_ORDINAL_SET_TEXT = 224
_ORDINAL_SET_COLUMN_HEADING = 160
_ORDINAL_SET_COLUMN_WIDTH = 161
_VTSS_OK = 0

_Status = ctypes.c_int16
_SetText = ctypes.CFUNCTYPE(_Status, ctypes.c_int32, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_char_p)
_SetHeading = ctypes.CFUNCTYPE(_Status, ctypes.c_int32, ctypes.c_uint16, ctypes.c_char_p)
_SetWidth = ctypes.CFUNCTYPE(_Status, ctypes.c_int32, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint16,
                             ctypes.c_uint16)
_dll = None


def _vtssdll():
    """The spreadsheet DLL the bridge bound when it loaded (the loader hands back the
    same library by name), with its file functions declared."""
    global _dll
    if _dll is None:
        try:
            dll = ctypes.CDLL("libvtssdll.so", mode=os.RTLD_NOLOAD | ctypes.RTLD_GLOBAL)
        except OSError:  # the bridge has not bound one: the one beside the libraries
            dll = _library.load("libvtssdll.so", "KOLTRA_STANDIN_DIR", "standin")
        dll.VtssProcByOrdinal.restype = ctypes.c_void_p
        dll.VtssProcByOrdinal.argtypes = [ctypes.c_uint16]
        dll.VtssNewSheet.restype = ctypes.c_int32
        dll.VtssNewSheet.argtypes = []
        dll.VtssFreeSheet.restype = None
        dll.VtssFreeSheet.argtypes = [ctypes.c_int32]
        dll.VtssSaveXlsx.restype = ctypes.c_int16
        dll.VtssSaveXlsx.argtypes = [ctypes.c_int32, ctypes.c_char_p]
        _dll = dll
    return _dll


def _operation(dll, ordinal, prototype):
    address = dll.VtssProcByOrdinal(ordinal)
    if not address:
        raise OSError(f"the spreadsheet DLL has no operation {ordinal}")
    return prototype(address)


def to_xlsx(table, path, headings=False):
    """Writes lines 1 to the last of `table` to the workbook `path`, every cell as
    text; with `headings` line 0 (the titles) is the heading row. The file is replaced
    only once it is written whole."""
    dll = _vtssdll()
    set_text = _operation(dll, _ORDINAL_SET_TEXT, _SetText)
    set_heading = _operation(dll, _ORDINAL_SET_COLUMN_HEADING, _SetHeading)
    set_width = _operation(dll, _ORDINAL_SET_COLUMN_WIDTH, _SetWidth)
    filename = os.fsdecode(path)
    sheet = dll.VtssNewSheet()
    if not sheet:
        raise MemoryError("no sheet could be made")
    try:
        widths = [0] * (table.columns + 1)
        failed = None
        first = 0 if headings else 1
        for line in range(first, table.lines + 1):
            for column, cell in enumerate(table.row(line), 1):
                if not cell:
                    continue
                widths[column] = max(widths[column], len(cell))
                status = set_heading(sheet, column, cell) if line == 0 else set_text(sheet, line, column, cell)
                if status != _VTSS_OK and failed is None:
                    failed = (line, column, status)
        if failed:
            raise KoltraFileError(None, f"the sheet refused line {failed[0]}, column {failed[1]} "
                                  f"(status {failed[2]})", filename)
        for column, width in enumerate(widths[1:], 1):
            if width:
                set_width(sheet, column, column, min(width + 4, 255) * 256, 0)
        with replacing(path) as target:
            if dll.VtssSaveXlsx(sheet, target.path) != _VTSS_OK:
                raise KoltraFileError(None, "the workbook could not be written", filename)
    finally:
        dll.VtssFreeSheet(sheet)
