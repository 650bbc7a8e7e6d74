"""Loads the libraries, declares every export and turns runtime errors into exceptions.

The libraries are found in KOLTRA_LIB_DIR when it is set (a build tree keeps the
stand-ins in its standin/ folder; KOLTRA_STANDIN_DIR overrides that), otherwise where
they were installed: the loader's own search path, then the usual prefixes.
"""
import ctypes
import os
import sys
import threading

from ._signatures import SIGNATURES
from ._types import CTYPES
from .errors import runtime_error


def _candidates(name, directory_variable, subfolder=None):
    directory = os.environ.get(directory_variable) or os.environ.get("KOLTRA_LIB_DIR")
    if directory:
        paths = [os.path.join(directory, name)]
        if subfolder and not os.environ.get(directory_variable):
            paths.insert(0, os.path.join(directory, subfolder, name))
        return paths
    prefixes = [sys.prefix, "/usr/local", "/usr"]
    return [name] + [os.path.join(p, "lib", name) for p in prefixes]


def load(name, directory_variable="KOLTRA_LIB_DIR", subfolder=None):
    """The library `name`, from the first place that holds it (see the top)."""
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


hostrt = load("libhostrt.so", "KOLTRA_STANDIN_DIR", "standin")
platform = load("libplatform.so", "KOLTRA_STANDIN_DIR", "standin")
koltra = load("libkoltra.so")
koltravtss = load("libkoltravtss.so")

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


# The libraries serve one call at a time. The lock keeps threads apart; it is
# re-entrant because a finalizer may delete a table between two calls of this thread.
lock = threading.RLock()

# The values a 16-bit or 32-bit argument takes: either reading of its bits, signed or
# unsigned (ITABNEW(-1, 1) and ITABNEW(65535, 1) both ask for 65535 lines); anything
# else would be cut to its low bits by ctypes without a word.
_RANGES = {"i16": (-0x8000, 0xFFFF), "u16": (-0x8000, 0xFFFF),
           "i32": (-0x80000000, 0xFFFFFFFF), "u32": (-0x80000000, 0xFFFFFFFF)}


def check_number(value, low, high, what="a number"):
    """`value` as an int when it lies in low..high; OverflowError otherwise."""
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{what} must be an int, not {type(value).__name__}")
    if not low <= value <= high:
        raise OverflowError(f"{what} {value} is outside {low}..{high}")
    return value


def check_text(value, what="a text"):
    """`value` (bytes) when it holds no NUL byte, which would end it early in C."""
    if isinstance(value, (bytes, bytearray)) and 0 in value:
        raise ValueError(f"{what} cannot hold a NUL byte: {bytes(value)!r}")
    return value


def _wrap(function, result, arguments):
    numbers = [(i, *_RANGES[k]) for i, k in enumerate(arguments) if k in _RANGES]
    texts = [i for i, k in enumerate(arguments) if k == "text"]
    name = function.__name__

    def unchecked(*values):
        with lock:
            del _pending[:]
            value = function(*values)
            if result == "host_string":
                value = host_text(value)
            number = _pending[0] if _pending else 0
            del _pending[:]
        if number:
            raise runtime_error(number)
        return value

    def call(*values):
        for i, low, high in numbers:
            if i < len(values) and type(values[i]) is int and not low <= values[i] <= high:
                check_number(values[i], low, high, f"argument {i + 1} of {name}")
        for i in texts:
            if i < len(values) and type(values[i]) is bytes and 0 in values[i]:
                check_text(values[i], f"argument {i + 1} of {name}")
        return unchecked(*values)

    call.__name__ = name
    call.raw = function
    # For callers that checked the arguments themselves (the Table methods).
    call.unchecked = unchecked
    return call


class _Exports:
    """Every export of both libraries, by name (the bridge's WEP as VTSS_WEP): texts go
    in and come out as bytes, host strings are freed, runtime errors raise KoltraError.
    Numbers outside 16 or 32 bits raise OverflowError, texts with a NUL byte ValueError."""

    def __init__(self):
        for library_name, name, result, arguments in SIGNATURES:
            library = koltra if library_name == "koltra" else koltravtss
            function = getattr(library, name)
            function.restype = CTYPES[result]
            function.argtypes = [CTYPES[a] for a in arguments]
            if library is koltravtss and name == "WEP":
                name = "VTSS_WEP"
            setattr(self, name, _wrap(function, result, arguments))


exports = _Exports()


_errno_location = ctypes.CDLL(None).__errno_location
_errno_location.restype = ctypes.POINTER(ctypes.c_int)
_errno_location.argtypes = []


def system_errno(value=None):
    """The C library's errno of this thread, which a failed call of a library left;
    with `value`, sets it first (0 before a call, to tell its failure apart)."""
    where = _errno_location()
    if value is not None:
        where[0] = value
    return where[0]


def delete_table(box):
    """Deletes the table whose handle `box` (a c_void_p) holds and sets it to None.
    Safe from a finalizer: a runtime error is dropped, and a call this thread is in the
    middle of keeps the errors it has met."""
    with lock:
        saved = _pending[:]
        try:
            if box.value:
                koltra.ITABDELETE(ctypes.byref(box))
        finally:
            box.value = None
            _pending[:] = saved
