"""Table files read and written through the package: kinds and separators as the tool
picks them, and writes that never lose or replace what they should not."""
import os
import stat
import tempfile
import threading
import unittest

import koltra


class Folder(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def make(self, name, data, mode=None):
        path = self.path(name)
        with open(path, "wb") as f:
            f.write(data)
        if mode is not None:
            os.chmod(path, mode)
        return path

    def entries(self):
        return sorted(os.listdir(self.dir.name))


class Reading(Folder):
    def test_kind_and_separator_follow_the_file(self):
        fields = b"a;b,c\tdd\r\n1;2,3\t4\r\n"
        with koltra.Table.from_rows([[b"x", b"y"]]) as t:
            t.write(self.path("table.bin"))
        cases = [
            ("t.csv", {}, [[b"a;b", b"c\tdd"], [b"1;2", b"3\t4"]]),
            ("T.CSV", {}, [[b"a;b", b"c\tdd"], [b"1;2", b"3\t4"]]),
            ("t.txt", {}, [[b"a", b"b,c\tdd"], [b"1", b"2,3\t4"]]),
            ("t.tab", {}, [[b"a", b"b,c\tdd"], [b"1", b"2,3\t4"]]),
            ("t.csv", {"separator": "\t"}, [[b"a;b,c", b"dd"], [b"1;2,3", b"4"]]),
            ("t.csv", {"kind": koltra.Kind.LINES}, [[b"a;b,c\tdd"], [b"1;2,3\t4"]]),
            ("t.csv", {"kind": 0}, [[b"a;b,c\tdd"], [b"1;2,3\t4"]]),
        ]
        for name, options, expected in cases:
            path = self.make(name, fields)
            with self.subTest(name=name, **options), koltra.read(path, **options) as t:
                self.assertEqual(t.rows(), expected)
        with koltra.read(self.path("table.bin")) as t:  # the magic number, whatever the name
            self.assertEqual(t.rows(), [[b"x", b"y"]])
        self.assertEqual(koltra.separator_for("data.CSV"), b",")

    def test_text_is_standard_csv_in_utf8_unless_legacy(self):
        path = self.make("t.txt", '"x; ""q""";Ørsted\r\n1;2;3\r\n'.encode())
        cases = [
            ({}, [['x; "q"', "Ørsted", ""], ["1", "2", "3"]]),
            # The library's rules: the first line's separators, quoted or not, give the
            # columns, and a quote opening the line is text; the bytes stay UTF-8.
            ({"legacy": True}, [['"x', ' ""q"""', "Ã˜rsted"], ["1", "2", "3"]]),
            ({"kind": koltra.Kind.LINES}, [['"x; ""q""";Ørsted'], ["1;2;3"]]),
            ({"kind": koltra.Kind.LINES, "encoding": "latin-1"}, [['"x; ""q""";Ã˜rsted'], ["1;2;3"]]),
        ]
        for options, expected in cases:
            with self.subTest(**options), koltra.read(path, **options) as t:
                self.assertEqual([[koltra.decode(c) for c in row] for row in t], expected)

    def test_titled_and_empty_files(self):
        with koltra.read(self.make("t.csv", b"Name,Count\r\nx,1\r\n"), koltra.Kind.TITLED) as t:
            self.assertEqual((t.row(0), t.rows()), ([b"Name", b"Count"], [[b"x", b"1"]]))
        with koltra.read(self.make("h.csv", b"Name,Count\r\n"), koltra.Kind.TITLED) as t:
            self.assertEqual((t.lines, t.row(0)), (0, [b"Name", b"Count"]))
        with koltra.read(self.make("e.csv", b"")) as t:
            self.assertEqual(t.lines, 0)

    def test_what_cannot_be_read_says_why(self):
        cases = [
            ("bad kind", b"a\r\n", {"kind": 3}, ValueError, "no read kind"),
            ("not binary", b"a\r\n", {"kind": koltra.Kind.BINARY}, koltra.FormatError, "magic number"),
            ("empty binary", b"", {"kind": koltra.Kind.BINARY}, koltra.FormatError, "magic number"),
            ("long line", b"x" * 40000 + b"\r\n", {"legacy": True}, koltra.FormatError, "40000 bytes"),
            ("long plain line", b"x" * 40000 + b"\r\n", {"kind": 0}, koltra.FormatError, "40000 bytes"),
            ("plain line not UTF-8", b"ok\r\nab\xff\r\n", {"kind": 0}, koltra.EncodingError, "line 2, column 3"),
            ("too many plain lines", b"x\n" * 16200, {"kind": 0}, koltra.FormatError, "16200 lines"),
            ("wide separator", b"a\r\n", {"separator": ";;"}, ValueError, "separator"),
            ("NUL byte", b"ab\r\ncd\0e\r\n", {}, koltra.FormatError, "line 2, column 3"),
            ("binary cut in the header", b"\xcb\x1a\x00\x02\x00", {}, koltra.FormatError, "cut short"),
            ("binary cut in a cell", b"\xcb\x1a\x03\x02\x00\x01\x00\x00\x00\x03abc\x03de", {},
             koltra.FormatError, "line 1, column 2: cut short"),
            ("binary without its last cell", b"\xcb\x1a\x03\x02\x00\x01\x00\x00\x00\x03abc", {},
             koltra.FormatError, "line 1, column 2: cut short"),
            ("binary with bytes after", b"\xcb\x1a\x01\x01\x00\x01\x00\x00\x00\x01a\x01b", {},
             koltra.FormatError, "2 bytes after"),
        ]
        for name, data, options, cls, words in cases:
            path = self.make("t.txt", data)
            with self.subTest(name), self.assertRaises(cls) as raised:
                koltra.read(path, **options)
            self.assertIn(words, str(raised.exception))
            if isinstance(raised.exception, koltra.FormatError):
                self.assertEqual(raised.exception.filename, path)

    def test_a_path_through_a_symbolic_link_is_the_host_file(self):
        # "link/../data.csv" is the folder above link's target, not this folder.
        os.mkdir(self.path("deep"))
        os.mkdir(self.path("deep/inner"))
        os.symlink(self.path("deep/inner"), self.path("link"))
        self.make("deep/data.csv", b"deep\r\n")
        self.make("data.csv", b"top\r\n")
        with koltra.read(self.path("link/../data.csv")) as t:
            self.assertEqual(t.rows(), [[b"deep"]])
        with koltra.Table.from_rows([[b"new"]]) as t:
            t.write(self.path("link/../out.tab"))
        self.assertTrue(os.path.exists(self.path("deep/out.tab")))
        self.assertFalse(os.path.exists(self.path("out.tab")))


class Writing(Folder):
    ROWS = [[b"a", b"b", b"c"], [b"1", b"", b"3"]]

    def test_text_joins_every_cell(self):
        with koltra.Table.from_rows(self.ROWS) as t:
            t.write(self.path("plain.txt"), binary=False)
            t.write(self.path("semi.txt"), binary=False, separator=";")
        with open(self.path("plain.txt"), "rb") as f:
            self.assertEqual(f.read(), b"abc\r\n13\r\n")
        with open(self.path("semi.txt"), "rb") as f:
            self.assertEqual(f.read(), b"a;b;c\r\n1;;3\r\n")

    def test_binary_round_trip_and_limit(self):
        with koltra.Table.from_rows(self.ROWS + [[b"x" * 255, bytes(range(1, 256)), b""]]) as t:
            t.write(self.path("t.tab"))
            with koltra.read(self.path("t.tab")) as back:
                self.assertEqual(back.rows(), t.rows())
        self.make("keep.tab", b"old")
        with koltra.Table.from_rows([[b"ok", b"y" * 256]]) as t, self.assertRaises(koltra.FormatError) as raised:
            t.write(self.path("keep.tab"))
        self.assertEqual((raised.exception.line, raised.exception.column), (1, 2))
        with open(self.path("keep.tab"), "rb") as f:
            self.assertEqual(f.read(), b"old")
        self.assertEqual(self.entries(), ["keep.tab", "t.tab"])  # no temporary file left

    def test_replacing_keeps_mode_and_links(self):
        target = self.make("target.csv", b"old", mode=0o664)
        os.symlink("target.csv", self.path("link.csv"))
        os.link(target, self.path("hard.csv"))
        writers = [
            ("binary", lambda t, p: t.write(p)),
            ("text", lambda t, p: t.write(p, binary=False)),
            ("csv", lambda t, p: t.write_csv(p)),
            ("xlsx", lambda t, p: t.to_xlsx(p)),
        ]
        for name, write in writers:
            with self.subTest(name), koltra.Table.from_rows(self.ROWS) as t:
                write(t, self.path("link.csv"))
                self.assertTrue(os.path.islink(self.path("link.csv")))
                self.assertEqual(stat.S_IMODE(os.stat(target).st_mode), 0o664)
                self.assertTrue(os.path.samefile(target, self.path("hard.csv")))
                self.assertGreater(os.path.getsize(target), 3)
        self.assertEqual(self.entries(), ["hard.csv", "link.csv", "target.csv"])

    def test_a_write_that_fails_half_way_leaves_the_file(self):
        from koltra.files import replacing
        path = self.make("keep.csv", b"old")
        with self.assertRaises(RuntimeError), replacing(path) as target:
            with open(target.path, "wb") as f:
                f.write(b"half")
            raise RuntimeError("the writer stopped")
        with open(path, "rb") as f:
            self.assertEqual(f.read(), b"old")
        self.assertEqual(self.entries(), ["keep.csv"])

    @unittest.skipUnless(os.geteuid() == 0, "only root gives a file to another owner")
    def test_replacing_keeps_the_owner(self):
        path = self.make("theirs.csv", b"old", mode=0o640)
        os.chown(path, 65534, 65534)
        with koltra.Table.from_rows(self.ROWS) as t:
            t.write_csv(path)
        st = os.stat(path)
        self.assertEqual((st.st_uid, st.st_gid, stat.S_IMODE(st.st_mode)), (65534, 65534, 0o640))

    def test_a_new_file_gets_the_umask_mode(self):
        old = os.umask(0o027)
        try:
            with koltra.Table.from_rows(self.ROWS) as t:
                t.write(self.path("new.tab"))
                t.write_csv(self.path("new.csv"))
        finally:
            os.umask(old)
        for name in ("new.tab", "new.csv"):
            self.assertEqual(stat.S_IMODE(os.stat(self.path(name)).st_mode), 0o640, name)

    def test_devices_and_fifos_are_written_in_place(self):
        with koltra.Table.from_rows(self.ROWS) as t:
            t.write_csv("/dev/null")
            t.write("/dev/null")
        self.assertTrue(stat.S_ISCHR(os.stat("/dev/null").st_mode))
        fifo = self.path("pipe")
        os.mkfifo(fifo)
        received = []
        def read():
            with open(fifo, "rb") as f:
                received.append(f.read())
        reader = threading.Thread(target=read)
        reader.start()
        with koltra.Table.from_rows(self.ROWS) as t:
            t.write_csv(fifo)
        reader.join(10)
        self.assertEqual(received, [b"a,b,c\r\n1,,3\r\n"])
        self.assertTrue(stat.S_ISFIFO(os.stat(fifo).st_mode))

    def test_a_full_disk_is_an_error_and_the_program_goes_on(self):
        writers = [
            ("binary", lambda t: t.write("/dev/full")),
            ("text", lambda t: t.write("/dev/full", binary=False)),
            ("csv", lambda t: t.write_csv("/dev/full")),
            ("xlsx", lambda t: t.to_xlsx("/dev/full")),
        ]
        for name, write in writers:
            with self.subTest(name), koltra.Table.from_rows(self.ROWS) as t, \
                    self.assertRaises(koltra.DiskFullError) as raised:
                write(t)
            self.assertEqual((raised.exception.errno, raised.exception.filename), (28, "/dev/full"))
            self.assertIsInstance(raised.exception, OSError)

    def test_a_fifo_is_read_and_a_device_refused(self):
        fifo = self.path("pipe.csv")
        os.mkfifo(fifo)
        def write():
            with open(fifo, "wb") as f:
                f.write(b"x,y\r\n")
        writer = threading.Thread(target=write)
        writer.start()
        with koltra.read_csv(fifo) as t:
            self.assertEqual(t.rows(), [[b"x", b"y"]])
        writer.join(10)
        with self.assertRaises(koltra.KoltraFileError):
            koltra.read_csv("/dev/zero")


if __name__ == "__main__":
    unittest.main()
