"""A table as an .xlsx workbook, through the spreadsheet DLL's own operations.

The DLL saves a sheet with its headings in the first row and column. So that the
workbook holds the table from cell A1 on, the first line written goes into the column
headings (its first cell into the corner) and the first column into the row headings;
the other cells are sheet cells, one up and one left. Every cell goes in as text, so
"002272", "+5" or "2.0" open as they were written, not as the numbers 2272, 5 and 2.
"""
import ctypes
import os

from . import _library
from .errors import KoltraFileError
from .files import failure, replacing

_SET_COLUMN_HEADING = 160
_SET_ROW_HEADING = 211
_SET_TEXT = 224
_SET_CORNER_HEADING = 226
_VTSS_OK = 0
# Rows and columns a sheet holds besides its headings.
_SHEET_MAX = 65535

_Status, _Sheet, _Index, _Text = ctypes.c_int16, ctypes.c_int32, ctypes.c_uint16, ctypes.c_char_p
_PROTOTYPES = {
    _SET_COLUMN_HEADING: ctypes.CFUNCTYPE(_Status, _Sheet, _Index, _Text),
    _SET_ROW_HEADING: ctypes.CFUNCTYPE(_Status, _Sheet, _Index, _Text),
    _SET_TEXT: ctypes.CFUNCTYPE(_Status, _Sheet, _Index, _Index, _Text),
    _SET_CORNER_HEADING: ctypes.CFUNCTYPE(_Status, _Sheet, _Text),
}
_dll = None


def _vtssdll():
    """The spreadsheet DLL the bridge bound when it loaded (the loader hands back the
    same library by name), with the functions used here declared."""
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


def _operations(dll):
    operations = {}
    for ordinal, prototype in _PROTOTYPES.items():
        address = dll.VtssProcByOrdinal(ordinal)
        if not address:
            raise OSError(f"the spreadsheet DLL has no operation {ordinal}")
        operations[ordinal] = prototype(address)
    return operations


def to_xlsx(table, path, headings=False):
    """Writes lines 1 to the last of `table` to the workbook `path` from cell A1, every
    cell as text; with `headings` the title line 0 comes first. The file is replaced
    only once it is written whole."""
    filename = os.fsdecode(path)
    first = 0 if headings else 1
    if table.lines - first + 1 > _SHEET_MAX + 1 or table.columns > _SHEET_MAX + 1:
        raise KoltraFileError(None, f"a workbook holds {_SHEET_MAX + 1} rows and columns", filename)
    dll = _vtssdll()
    op = _operations(dll)
    sheet = dll.VtssNewSheet()
    if not sheet:
        raise MemoryError("no sheet could be made")
    try:
        for line in range(first, table.lines + 1):
            row = line - first  # 0: the heading row
            for column, cell in enumerate(table.row(line)):  # 0: the heading column
                if not cell:
                    continue
                if row == 0 and column == 0:
                    status = op[_SET_CORNER_HEADING](sheet, cell)
                elif row == 0:
                    status = op[_SET_COLUMN_HEADING](sheet, column, cell)
                elif column == 0:
                    status = op[_SET_ROW_HEADING](sheet, row, cell)
                else:
                    status = op[_SET_TEXT](sheet, row, column, cell)
                if status != _VTSS_OK:
                    raise KoltraFileError(None, f"the sheet refused line {line}, column {column + 1} "
                                          f"(status {status})", filename)
        with replacing(path) as target:
            _library.system_errno(0)
            if dll.VtssSaveXlsx(sheet, target.path) != _VTSS_OK:
                raise failure(filename, "the workbook could not be written")
    finally:
        dll.VtssFreeSheet(sheet)
