"""Tables hold Windows-1252 bytes; Python and text files hold Unicode.

The five bytes Windows-1252 leaves undefined (81, 8D, 8F, 90, 9D) stand for the C1
control characters of the same number, as Windows itself converts them, so every byte
has exactly one character and every table survives a trip to Unicode and back.

to_table() and from_table() convert one text. decode_file() turns the bytes of a text
file into the text of a table's cells, naming the line and column of the first
character that cannot be converted. The encodings "cp1252", "windows-1252",
"latin-1" (and their spellings) name files written by the old programs: their bytes are
the table's bytes, unchanged.
"""
import codecs

from .errors import EncodingError

_DECODE = [bytes([b]).decode("cp1252", errors="ignore") or chr(b) for b in range(256)]
_DECODING_TABLE = "".join(_DECODE)
_ENCODING_TABLE = codecs.charmap_build(_DECODING_TABLE)

# Spellings of the encodings whose files hold the table's bytes as they are.
_AS_IS = {"cp1252", "windows-1252", "latin-1", "latin1", "iso-8859-1", "iso8859-1"}


def bytes_as_is(encoding):
    """True when files in `encoding` hold the table's bytes unchanged."""
    return encoding.lower().replace("_", "-") in _AS_IS


def to_table(value):
    """A str as the Windows-1252 bytes a table holds; UnicodeEncodeError for a
    character that has none."""
    return codecs.charmap_encode(value, "strict", _ENCODING_TABLE)[0]


def from_table(value):
    """Windows-1252 bytes from a table as a str (every byte has a character)."""
    return codecs.charmap_decode(bytes(value), "strict", _DECODING_TABLE)[0]


def _position(text, index):
    """Line and column (from 1) of text[index]."""
    line = text.count("\n", 0, index) + 1
    return line, index - (text.rfind("\n", 0, index) + 1) + 1


def decode_file(data, encoding, filename=None):
    """The bytes of a text file in `encoding` as a str whose every character has a
    place in Windows-1252: for the old encodings each byte is its table character.
    EncodingError names the line and column of a byte sequence that is not valid in the
    encoding or of a character Windows-1252 cannot hold."""
    if bytes_as_is(encoding):
        return from_table(data)
    if encoding.lower().replace("_", "-") in ("utf-8", "utf8"):
        encoding = "utf-8-sig"  # a byte-order mark is no character of the text
    try:
        text = data.decode(encoding)
    except UnicodeDecodeError as error:
        line = data.count(b"\n", 0, error.start) + 1
        column = len(data[data.rfind(b"\n", 0, error.start) + 1:error.start].decode(encoding, "replace")) + 1
        raise EncodingError(filename, f"not valid {encoding}: byte {data[error.start]:#04x}",
                            line, column) from None
    try:
        to_table(text)
    except UnicodeEncodeError as error:
        line, column = _position(text, error.start)
        raise EncodingError(filename, f"{text[error.start]!r} (U+{ord(text[error.start]):04X}) "
                            "has no place in Windows-1252", line, column) from None
    return text


def encode_file(text, encoding, filename=None):
    """A str of table characters as the bytes of a text file in `encoding`; the old
    encodings give the table's bytes. EncodingError names the line and column of a
    character the encoding cannot hold."""
    if bytes_as_is(encoding):
        return to_table(text)
    try:
        return text.encode(encoding)
    except UnicodeEncodeError as error:
        line, column = _position(text, error.start)
        raise EncodingError(filename, f"{text[error.start]!r} has no place in {encoding}",
                            line, column) from None
