"""What a Table and the exports take: indices, numbers and texts that fit, and clear
errors for those that do not, instead of values cut to their low bits or at a NUL."""
import ctypes
import gc
import subprocess
import sys
import unittest

import koltra
from koltra import _library


class Lifetime(unittest.TestCase):
    def test_a_collected_table_is_deleted(self):
        before = koltra.exports.ITABUSED()
        for _ in range(50):
            koltra.Table.from_rows([[b"a", b"b"]]).rows()
        gc.collect()
        self.assertEqual(koltra.exports.ITABUSED(), before)

    def test_close_and_collection_delete_once(self):
        seen = []
        old_hook = sys.unraisablehook
        sys.unraisablehook = seen.append
        try:
            t = koltra.Table(2, 2)
            t.close()
            t.close()
            del t
            u = koltra.Table(1, 1)
            koltra.exports.ITABDELETEALL()  # the handle dies under the object
            del u
            gc.collect()
        finally:
            sys.unraisablehook = old_hook
        self.assertEqual(seen, [])
        self.assertEqual(koltra.exports.ITABUSED(), 0)

    def test_deleting_between_calls_keeps_the_pending_error(self):
        # A finalizer may run while a call of this thread is gathering its errors.
        box = ctypes.c_void_p(koltra.exports.ITABNEW(1, 1))
        _library._pending[:] = [290]
        _library.delete_table(box)
        self.assertEqual(_library._pending, [290])
        self.assertIsNone(box.value)
        _library._pending[:] = []

    def test_tables_left_alive_at_exit_are_deleted_quietly(self):
        # The exit hook registered first runs last: after the tables' finalizers.
        program = ("import atexit, sys\n"
                   "atexit.register(lambda: print(sys.modules['koltra'].exports.ITABUSED()))\n"
                   "import koltra\n"
                   "kept = [koltra.Table(3, 3) for _ in range(5)]\n"
                   "kept[0][1, 1] = 'x'\n"
                   "cycle = [koltra.Table(1, 1)]; cycle.append(cycle)\n")
        run = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True, timeout=60)
        self.assertEqual((run.returncode, run.stdout, run.stderr), (0, "0\n", ""))


class Ranges(unittest.TestCase):
    def setUp(self):
        self.t = koltra.Table(3, 2)
        self.addCleanup(self.t.close)

    def test_out_of_range_numbers_raise_overflow(self):
        cases = [
            ("line past 16 bits", lambda: self.t[65541, 1]),
            ("negative line", lambda: self.t[-1, 1]),
            ("column past 16 bits", lambda: self.t[1, 70000]),
            ("table of 70000 lines", lambda: koltra.Table(70000)),
            ("negative columns", lambda: koltra.Table(1, -2)),
            ("columns past 16 bits", lambda: koltra.Table(1, 65536)),
            ("cell beyond 32 bits", lambda: self.t.__setitem__((1, 1), 2**32 + 5)),
            ("cell below 32 bits", lambda: self.t.__setitem__((1, 1), -2**31 - 1)),
            ("export argument", lambda: koltra.exports.ITABGET(self.t.handle, 65541, 1)),
            ("export long argument", lambda: koltra.exports.ITABPUTLONG(self.t.handle, 1, 1, 2**32)),
        ]
        for name, call in cases:
            with self.subTest(name), self.assertRaises(OverflowError):
                call()
        self.assertEqual(self.t.rows(), [[b"", b""]] * 3)  # nothing was written anywhere

    def test_values_at_the_edges_are_taken(self):
        self.t[1, 1] = 2**31 - 1
        self.t[1, 2] = -2**31
        self.t[3, 2] = b"x" * 300
        self.assertEqual(self.t.row(1), [b"2147483647", b"-2147483648"])
        self.assertEqual(self.t[65535, 1], b"")  # a line number the table lacks reads empty
        with koltra.Table(65535, 1) as big:
            self.assertEqual(big.lines, 65535)
            big[65535, 1] = b"last"
            self.assertEqual(big[65535, 1], b"last")

    def test_nul_bytes_raise_value_error(self):
        cases = [
            ("bytes cell", lambda: self.t.__setitem__((1, 1), b"a\0b")),
            ("str cell", lambda: self.t.__setitem__((1, 1), "a\0b")),
            ("export text", lambda: koltra.exports.ITABPUT(self.t.handle, 1, 1, b"a\0b")),
            ("file name", lambda: koltra.read("x\0.csv")),
        ]
        for name, call in cases:
            with self.subTest(name), self.assertRaises(ValueError):
                call()
        self.assertEqual(self.t[1, 1], b"")

    def test_bad_indices_raise_type_error(self):
        for key in [("a", 1), (1, "b"), (1.0, 1), 1, (1, 2, 3), (True, 1)]:
            with self.subTest(key=key), self.assertRaises(TypeError):
                self.t[key]
        with self.assertRaises(TypeError):
            self.t[1, 1] = None

    def test_str_cells_are_windows_1252(self):
        self.t[1, 1] = "5 € – Œuvre"
        self.assertEqual(self.t[1, 1], b"5 \x80 \x96 \x8cuvre")
        self.assertEqual(koltra.decode(self.t[1, 1]), "5 € – Œuvre")
        with self.assertRaises(ValueError):
            self.t[1, 2] = "漢"
        # Every byte has one character, so any cell goes to str and back unchanged.
        every = bytes(range(1, 256))
        self.assertEqual(koltra.encode(koltra.decode(every)), every)


class Errors(unittest.TestCase):
    def test_runtime_errors_have_classes_and_numbers(self):
        e = koltra.exports
        cases = [
            (lambda: e.ITABGETNUMLINES(0), koltra.InvalidHandleError, 420),
            (lambda: e.GETNUMDAYS(b"32.01.1995", b"01.03.1995", b"DD.MM.YYYY", 0), koltra.InvalidDateError, 290),
        ]
        for call, cls, number in cases:
            with self.subTest(cls=cls.__name__), self.assertRaises(cls) as raised:
                call()
            self.assertIsInstance(raised.exception, koltra.KoltraError)
            self.assertEqual(raised.exception.number, number)
        self.assertTrue(issubclass(koltra.InvalidDateError, ValueError))

    def test_file_errors_are_os_errors_with_errno_and_name(self):
        import errno
        import os
        import tempfile
        folder = tempfile.mkdtemp()
        self.addCleanup(os.rmdir, folder)
        missing = os.path.join(folder, "missing.csv")
        cases = [
            (lambda: koltra.read(missing), FileNotFoundError, errno.ENOENT, missing),
            (lambda: koltra.read_csv(missing), FileNotFoundError, errno.ENOENT, missing),
            (lambda: koltra.read(folder), IsADirectoryError, errno.EISDIR, folder),
            (lambda: koltra.Table(1, 1).write(folder), IsADirectoryError, errno.EISDIR, folder),
            (lambda: koltra.Table(1, 1).write(os.path.join(missing, "x")), FileNotFoundError, errno.ENOENT,
             os.path.join(missing, "x")),
        ]
        for call, cls, number, name in cases:
            with self.subTest(cls=cls.__name__, name=name), self.assertRaises(koltra.KoltraFileError) as raised:
                call()
            self.assertIsInstance(raised.exception, cls)
            self.assertEqual((raised.exception.errno, raised.exception.filename), (number, name))
            self.assertIn(os.strerror(number), str(raised.exception))


if __name__ == "__main__":
    unittest.main()
