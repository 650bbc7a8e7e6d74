"""Loads the libraries, declares every export and turns runtime errors into exceptions.

The libraries are found in KOLTRA_LIB_DIR when it is set (a build tree keeps the
stand-ins in its standin/ folder; KOLTRA_STANDIN_DIR overrides that), otherwise where
they were installed: the loader's own search path, then the usual prefixes.
"""
import ctypes
import os
import sys

from ._signatures import SIGNATURES
from ._types import CTYPES


class KoltraError(Exception):
    """A runtime error the libraries raised: 420 (bad table handle), 51 (a line could
    not be inserted), 290 (invalid date), 17 (disk full)."""

    MESSAGES = {
        420: "invalid table handle",
        51: "line insertion failed",
        290: "invalid date",
        17: "disk full",
    }

    def __init__(self, number):
        self.number = number
        super().__init__(f"runtime error {number}: {self.MESSAGES.get(number, 'unknown error')}")


def _candidates(name, directory_variable, subfolder=None):
    directory = os.environ.get(directory_variable) or os.environ.get("KOLTRA_LIB_DIR")
    if directory:
        paths = [os.path.join(directory, name)]
        if subfolder and not os.environ.get(directory_variable):
            paths.insert(0, os.path.join(directory, subfolder, name))
        return paths
    prefixes = [sys.prefix, "/usr/local", "/usr"]
    return [name] + [os.path.join(p, "lib", name) for p in prefixes]


def _load(name, directory_variable="KOLTRA_LIB_DIR", subfolder=None):
    errors = []
    for path in _candidates(name, directory_variable, subfolder):
        if os.sep in path and not os.path.exists(path):
            continue
        try:
            return ctypes.CDLL(path, mode=ctypes.RTLD_GLOBAL)
        except OSError as error:
            errors.append(str(error))
    raise OSError(f"cannot load {name}; set KOLTRA_LIB_DIR to the folder that holds it"
                  + (f" ({errors[-1]})" if errors else ""))


hostrt = _load("libhostrt.so", "KOLTRA_STANDIN_DIR", "standin")
platform = _load("libplatform.so", "KOLTRA_STANDIN_DIR", "standin")
koltra = _load("libkoltra.so")
koltravtss = _load("libkoltravtss.so")

hostrt.HostStringData.restype = ctypes.c_void_p
hostrt.HostStringData.argtypes = [ctypes.c_void_p]
hostrt.HostStringLength.restype = ctypes.c_uint16
hostrt.HostStringLength.argtypes = [ctypes.c_void_p]
hostrt.HostStringFree.argtypes = [ctypes.c_void_p]
hostrt.HostStringFree.restype = None
hostrt.HostTakeError.restype = ctypes.c_int16


# ---- The error service -------------------------------------------------------------
# A runtime error cannot unwind through the library's C frames, so the service only
# records the number; the wrapper of the export raises it once the call has returned.
_pending = []


class _ServiceTable(ctypes.Structure):
    _fields_ = [
        ("createString", ctypes.c_void_p),
        ("raiseError", ctypes.CFUNCTYPE(None, ctypes.c_int16)),
        ("controlFromWindow", ctypes.c_void_p),
        ("setControlProperty", ctypes.c_void_p),
    ]


@ctypes.CFUNCTYPE(None, ctypes.c_int16)
def _raise_error(number):
    _pending.append(number)


_services = _ServiceTable(None, _raise_error, None, None)
hostrt.HostInstallServices.argtypes = [ctypes.POINTER(_ServiceTable)]
hostrt.HostInstallServices(ctypes.byref(_services))


def host_text(handle):
    """The bytes of a host string the library returned; the string is freed."""
    try:
        return ctypes.string_at(hostrt.HostStringData(handle), hostrt.HostStringLength(handle))
    finally:
        hostrt.HostStringFree(handle)


def _wrap(function, result):
    def call(*arguments):
        del _pending[:]
        value = function(*arguments)
        if result == "host_string":
            value = host_text(value)
        if _pending:
            number = _pending[0]
            del _pending[:]
            raise KoltraError(number)
        return value

    call.__name__ = function.__name__
    call.raw = function
    return call


class _Exports:
    """Every export of both libraries, by name (the bridge's WEP as VTSS_WEP): texts go
    in and come out as bytes, host strings are freed, runtime errors raise KoltraError."""

    def __init__(self):
        for library_name, name, result, arguments in SIGNATURES:
            library = koltra if library_name == "koltra" else koltravtss
            function = getattr(library, name)
            function.restype = CTYPES[result]
            function.argtypes = [CTYPES[a] for a in arguments]
            if library is koltravtss and name == "WEP":
                name = "VTSS_WEP"
            setattr(self, name, _wrap(function, result))


exports = _Exports()
