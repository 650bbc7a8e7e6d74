"""Loads the libraries with ctypes and declares the exports the tests use."""
import ctypes
import os

_lib_dir = os.environ.get("KOLTRA_LIB_DIR", ".")
_standin_dir = os.environ.get("KOLTRA_STANDIN_DIR", _lib_dir)

hostrt = ctypes.CDLL(os.path.join(_standin_dir, "libhostrt.so"))
hostrt.HostStringData.restype = ctypes.c_char_p
hostrt.HostStringData.argtypes = [ctypes.c_void_p]
hostrt.HostStringLength.restype = ctypes.c_uint16
hostrt.HostStringLength.argtypes = [ctypes.c_void_p]
hostrt.HostStringFree.argtypes = [ctypes.c_void_p]
hostrt.HostTakeError.restype = ctypes.c_int16
# The same function returning the address, for texts that hold 0 bytes (c_char_p stops
# at the first one).
_host_string_address = ctypes.CFUNCTYPE(ctypes.c_void_p, ctypes.c_void_p)(("HostStringData", hostrt))

koltra = ctypes.CDLL(os.path.join(_lib_dir, "libkoltra.so"))
koltravtss = ctypes.CDLL(os.path.join(_lib_dir, "libkoltravtss.so"))

Table = ctypes.c_void_p
I16, I32 = ctypes.c_int16, ctypes.c_int32


def declare(lib, name, restype, *argtypes):
    f = getattr(lib, name)
    f.restype = restype
    f.argtypes = list(argtypes)
    return f


def text(handle):
    """The bytes of a host string, which is freed."""
    try:
        return ctypes.string_at(_host_string_address(handle), hostrt.HostStringLength(handle))
    finally:
        hostrt.HostStringFree(handle)


declare(koltra, "ITABNEW", Table, I16, I16)
declare(koltra, "ITABDELETE", I16, ctypes.POINTER(Table))
declare(koltra, "ITABPUT", None, Table, I16, I16, ctypes.c_char_p)
declare(koltra, "ITABGET", ctypes.c_void_p, Table, I16, I16)
declare(koltra, "ITABPUTREAL", None, Table, I16, I16, ctypes.POINTER(ctypes.c_double))
declare(koltra, "ITABGETLONG", I32, Table, I16, I16)
declare(koltra, "ITABGETNUMLINES", I16, Table)
declare(koltra, "ITABUSED", I32)
declare(koltra, "ITABINSERTLINE", I16, Table, I16)
declare(koltra, "ITABFIND", I16, Table, ctypes.c_char_p, I16, I16, I16)
declare(koltra, "ITABSMARTSORT", None, Table, I16)
declare(koltra, "KoltraProcByOrdinal", ctypes.c_void_p, ctypes.c_uint16)
declare(koltra, "WEP", I16, I16)
declare(koltravtss, "WEP", I16, I16)
declare(koltra, "PICKWORD", ctypes.c_void_p, ctypes.c_char_p, I16, I16)
declare(koltra, "SUBST", ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.POINTER(I16))
declare(koltra, "SWAPSTR", ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p)
declare(koltra, "FORMNUM", ctypes.c_void_p, ctypes.c_double, I16, I16, ctypes.c_char_p)
declare(koltra, "MODULUS10CALC", ctypes.c_void_p, ctypes.c_char_p)
declare(koltra, "MODULUS11CALC", ctypes.c_void_p, ctypes.c_char_p)
declare(koltra, "MODULUS10VALID", I16, ctypes.c_char_p)

# Dates, interest, ciphers.
Text = ctypes.c_void_p
declare(koltra, "GETDAYNUMBER", I32, ctypes.c_char_p, ctypes.c_char_p)
declare(koltra, "GETNUMDAYS", I32, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p, I16)
declare(koltra, "GETDATEINFO", I16, I32, *([ctypes.POINTER(I16)] * 5))
declare(koltra, "GETDATESTR", Text, I32, ctypes.c_char_p)
declare(koltra, "INTEREST", ctypes.c_double, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p,
        ctypes.POINTER(ctypes.c_double), ctypes.POINTER(ctypes.c_double), I16)
for _name in ("ENCRYPT", "DECRYPT", "ENCRYPT7", "DECRYPT7", "ENCRYPTZ", "DECRYPTZ"):
    declare(koltra, _name, Text, ctypes.c_char_p, ctypes.c_char_p)

# Directory listings and file queries; the DOS view's reload hook, to point a drive at a
# folder made by a test.
platform = ctypes.CDLL(os.path.join(_standin_dir, "libplatform.so"))
declare(platform, "DosViewReload", None)
declare(koltra, "ITABDIR", Table, ctypes.c_char_p, I16, I16)
declare(koltra, "ITABGETNUMCOLUMNS", I16, Table)
declare(koltra, "FILEGETSIZE", I32, ctypes.c_char_p)
for _name in ("FULLPATH", "FILEGETDATE", "FILEGETTIME", "FILEGETATTR"):
    declare(koltra, _name, Text, ctypes.c_char_p)
