"""The koltra package as a program uses it, from where pip installed it."""
import ctypes
import unittest

import koltra
from koltra import _signatures


class TableObjects(unittest.TestCase):
    def test_context_manager_deletes_the_table(self):
        before = koltra.exports.ITABUSED()
        with koltra.Table(3, 2) as t:
            self.assertGreater(koltra.exports.ITABUSED(), before)
            handle = t.handle
        self.assertEqual(koltra.exports.ITABUSED(), before)
        self.assertEqual(t.handle, 0)
        t.close()  # a second close does nothing
        with self.assertRaises(koltra.KoltraError) as raised:
            koltra.exports.ITABGETNUMLINES(handle)
        self.assertEqual(raised.exception.number, 420)

    def test_cells_take_bytes_str_int_and_float(self):
        with koltra.Table(2, 4) as t:
            t[1, 1] = b"raw"
            t[1, 2] = "Ærø"
            t[1, 3] = -70000
            t[1, 4] = 12.75
            self.assertEqual(t.row(1), [b"raw", "Ærø".encode("latin-1"), b"-70000", b"12.75"])
            self.assertEqual(t[2, 1], b"")
            self.assertEqual(t[9, 9], b"")  # out of range reads as empty
            with self.assertRaises(TypeError):
                t[1, 1] = None

    def test_rows_and_iteration(self):
        rows = [[b"a", b"1"], [b"b", b"2"], [b"c"]]
        with koltra.Table.from_rows(rows, titles=["Name", "Count"]) as t:
            self.assertEqual((t.lines, t.columns, len(t)), (3, 2, 3))
            self.assertEqual(t.rows(), [[b"a", b"1"], [b"b", b"2"], [b"c", b""]])
            self.assertEqual([r[0] for r in t], [b"a", b"b", b"c"])
            self.assertEqual(t[0, 2], b"Count")

    def test_sort_orders(self):
        rows = [[b"item10"], [b"Item9"], [b"\xc5s"], [b"zed"], [b"apple"]]
        cases = [
            (dict(smart=True), [b"apple", b"Item9", b"item10", b"zed", b"\xc5s"]),
            (dict(smart=True, descending=True), [b"\xc5s", b"zed", b"item10", b"Item9", b"apple"]),
            (dict(smart=False), [b"Item9", b"apple", b"item10", b"zed", b"\xc5s"]),
            (dict(smart=False, descending=True), [b"\xc5s", b"zed", b"item10", b"apple", b"Item9"]),
        ]
        for options, expected in cases:
            with self.subTest(**options), koltra.Table.from_rows(rows) as t:
                t.sort(1, **options)
                self.assertEqual([r[0] for r in t], expected)


class Exports(unittest.TestCase):
    def test_every_export_of_both_libraries_is_declared(self):
        for library, lookup in (("koltra", "KoltraExportTable"), ("koltravtss", "KoltravtssExportTable")):
            declared = {name for lib, name, _, _ in _signatures.SIGNATURES if lib == library}
            count = ctypes.c_uint16()
            table_function = getattr(getattr(koltra._library, library), lookup)
            table_function.restype = ctypes.c_void_p
            table_function.argtypes = [ctypes.POINTER(ctypes.c_uint16)]
            address = table_function(ctypes.byref(count))

            class Row(ctypes.Structure):
                _fields_ = [("ordinal", ctypes.c_uint16), ("name", ctypes.c_char_p), ("address", ctypes.c_void_p)]

            rows = ctypes.cast(address, ctypes.POINTER(Row))
            exported = {rows[i].name.decode() for i in range(count.value)}
            with self.subTest(library=library):
                self.assertTrue(exported)
                self.assertEqual(exported - declared, set())

    def test_texts_and_runtime_errors(self):
        e = koltra.exports
        self.assertEqual(e.PICKWORD(b"x;ab;y", 2, ord(";")), b"ab")
        self.assertEqual(e.FORMNUM(1234.5, 2, 10, b"*.,"), b"**1.234,50")
        self.assertEqual(koltra.text(e.SUBSTALL(b"\xd8", b"O", koltra.latin1("Øre"))), "Ore")
        with self.assertRaises(koltra.KoltraError) as raised:
            e.GETNUMDAYS(b"32.01.1995", b"01.03.1995", b"DD.MM.YYYY", 0)
        self.assertEqual(raised.exception.number, 290)
        self.assertEqual(e.GETNUMDAYS(b"28.02.1995", b"01.03.1995", b"DD.MM.YYYY", 0), 1)


if __name__ == "__main__":
    unittest.main()
