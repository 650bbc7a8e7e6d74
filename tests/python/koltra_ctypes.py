"""Loads the libraries with ctypes and declares every export of both, with the types
of the package's table of signatures (generated from the C headers), as a program using
ctypes alone would."""
import ctypes
import importlib.util
import os
import pathlib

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


def _load(name):
    path = pathlib.Path(__file__).resolve().parents[2] / "python" / "koltra" / f"{name}.py"
    spec = importlib.util.spec_from_file_location(f"koltra_{name}", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


_types = _load("_types").CTYPES
for _library, _name, _result, _arguments in _load("_signatures").SIGNATURES:
    declare(koltra if _library == "koltra" else koltravtss, _name, _types[_result], *(_types[a] for a in _arguments))


def text(handle):
    """The bytes of a host string, which is freed."""
    try:
        return ctypes.string_at(_host_string_address(handle), hostrt.HostStringLength(handle))
    finally:
        hostrt.HostStringFree(handle)


Text = ctypes.c_void_p

# The DOS view's reload hook, to point a drive at a folder made by a test.
platform = ctypes.CDLL(os.path.join(_standin_dir, "libplatform.so"))
declare(platform, "DosViewReload", None)
# The spreadsheet bridge and the in-memory spreadsheet it binds (the same library that
# libkoltravtss.so loaded, found by its path).
vtssdll = ctypes.CDLL(os.path.join(_standin_dir, "libvtssdll.so"))
declare(vtssdll, "VtssNewSheet", I32)
declare(vtssdll, "VtssFreeSheet", None, I32)
declare(vtssdll, "VtssSaveXlsx", I16, I32, ctypes.c_char_p)
declare(vtssdll, "VtssSaveCsv", I16, I32, ctypes.c_char_p)
declare(vtssdll, "VtssLoadCsv", I16, I32, ctypes.c_char_p)
