"""The ctypes of the type names in _signatures.py (the C types of the headers)."""
import ctypes

CTYPES = {
    None: None,
    "i16": ctypes.c_int16,
    "u16": ctypes.c_uint16,
    "i32": ctypes.c_int32,
    "u32": ctypes.c_uint32,
    "real": ctypes.c_double,
    "real_ref": ctypes.POINTER(ctypes.c_double),
    "i16_ref": ctypes.POINTER(ctypes.c_int16),
    "i32_ref": ctypes.POINTER(ctypes.c_int32),
    "u16_ref": ctypes.POINTER(ctypes.c_uint16),
    "text": ctypes.c_char_p,
    "buffer": ctypes.c_char_p,
    "host_string": ctypes.c_void_p,
    "table": ctypes.c_void_p,
    "table_ref": ctypes.POINTER(ctypes.c_void_p),
    "pointer": ctypes.c_void_p,
}
