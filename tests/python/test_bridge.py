"""A table copied into a sheet and saved: the .xlsx opened with openpyxl and the CSV
read with Python's csv module hold the same cells, headings and numbers."""
import csv
import ctypes
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from koltra_ctypes import koltra, koltravtss, vtssdll, text, Table, _lib_dir, _standin_dir

try:
    import openpyxl
except ImportError:  # the interpreter chosen by the build has it when it is installed
    openpyxl = None

ROWS = [
    # line 0: the headings
    ["Code", "Name", "Quantity", "Price"],
    ["A-100", "Ærø rød pølse", "12", "12.50"],
    ["B-7", "Café, \"the\" one", "-3", ".5"],
    ["C-300", "", "007", "1,5"],
    ["", "1E5", "+2", "x"],
]
# What the sheet holds for each table text: plain numbers become numbers.
EXPECTED = [
    ["Code", "Name", "Quantity", "Price"],
    ["A-100", "Ærø rød pølse", 12, 12.5],
    ["B-7", "Café, \"the\" one", -3, 0.5],
    ["C-300", None, 7, "1,5"],
    [None, "1E5", 2, "x"],
]


class SheetFiles(unittest.TestCase):
    def setUp(self):
        self.table = Table(koltra.ITABNEW(len(ROWS) - 1, 4))
        for line, cells in enumerate(ROWS):
            for column, cell in enumerate(cells, start=1):
                koltra.ITABPUT(self.table, line, column, cell.encode("latin-1"))
        self.sheet = vtssdll.VtssNewSheet()
        koltravtss.ITABCOPYTOVTSS(self.table, self.sheet)
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        vtssdll.VtssFreeSheet(self.sheet)
        koltra.ITABDELETE(ctypes.byref(self.table))
        self.dir.cleanup()

    @unittest.skipIf(openpyxl is None, "openpyxl (Debian python3-openpyxl) is not installed")
    def test_xlsx_opens_with_the_same_cells(self):
        path = os.path.join(self.dir.name, "table.xlsx")
        self.assertEqual(vtssdll.VtssSaveXlsx(self.sheet, path.encode()), 0)
        sheet = openpyxl.load_workbook(path).active
        self.assertEqual(sheet.max_row, len(EXPECTED))
        self.assertEqual(sheet.max_column, 5)  # the row headings' column, then four
        for row, cells in enumerate(EXPECTED, start=1):
            with self.subTest(row=row):
                self.assertIsNone(sheet.cell(row=row, column=1).value)
                self.assertEqual([sheet.cell(row=row, column=c).value for c in range(2, 6)], cells)
        # Widths: the longest text of each column plus four characters (the workbook
        # format adds a fraction of a character for the cell's padding).
        self.assertAlmostEqual(sheet.column_dimensions["C"].width, len("Café, \"the\" one") + 4, delta=1)
        self.assertAlmostEqual(sheet.column_dimensions["E"].width, len("Price") + 4, delta=1)

    def test_csv_reads_back_and_loads_into_a_table(self):
        path = os.path.join(self.dir.name, "table.csv")
        self.assertEqual(vtssdll.VtssSaveCsv(self.sheet, path.encode()), 0)
        with open(path, newline="", encoding="latin-1") as f:
            rows = list(csv.reader(f))
        def shown(v):
            return "" if v is None else str(v)
        self.assertEqual(rows, [[""] + [shown(v) for v in cells] for cells in EXPECTED])

        other = vtssdll.VtssNewSheet()
        try:
            self.assertEqual(vtssdll.VtssLoadCsv(other, path.encode()), 0)
            self.assertEqual(text(koltravtss.VTSSGET(other, 0, 2)), b"Name")
            back = Table(koltravtss.ITABCOPYFROMVTSS(other))
            self.assertEqual(koltra.ITABGETNUMLINES(back), len(ROWS) - 1)
            # Numbers come back as the library writes reals: 0.5 as ".5", 7 as "7".
            self.assertEqual(text(koltra.ITABGET(back, 2, 2)).decode("latin-1"), "Café, \"the\" one")
            self.assertEqual(text(koltra.ITABGET(back, 2, 4)), b".5")
            self.assertEqual(text(koltra.ITABGET(back, 3, 3)), b"7")
            self.assertEqual(text(koltra.ITABGET(back, 4, 2)), b"1E5")
            koltra.ITABDELETE(ctypes.byref(back))
        finally:
            vtssdll.VtssFreeSheet(other)


def _loader():
    """The dynamic loader that runs this interpreter, to be called directly."""
    for candidate in sorted(set(glob.glob("/lib64/ld-linux*.so*") + glob.glob("/lib/ld-linux*.so*"))):
        if subprocess.run([candidate, "--verify", sys.executable], capture_output=True).returncode == 0:
            return candidate
    return None


class Binding(unittest.TestCase):
    LOADER = _loader()

    @unittest.skipUnless(LOADER, "no dynamic loader to run directly")
    def test_loading_fails_naming_the_missing_spreadsheet_dll(self):
        # The bridge's own search path is set aside and only the host runtime and the
        # platform are on the loader's path: loading must fail and name the DLL.
        bridge = os.path.join(_lib_dir, "libkoltravtss.so")
        with tempfile.TemporaryDirectory() as d:
            for name in ("libhostrt.so", "libplatform.so"):
                shutil.copy(os.path.join(_standin_dir, name), d)
            env = dict(os.environ, LD_LIBRARY_PATH=d)
            code = "import ctypes, sys\ntry:\n ctypes.CDLL(sys.argv[1])\nexcept OSError as e:\n sys.exit(str(e))"
            run = subprocess.run([self.LOADER, "--inhibit-rpath", bridge, sys.executable, "-c", code, bridge],
                                 env=env, capture_output=True, text=True)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("libvtssdll.so", run.stderr)

    @unittest.skipUnless(os.environ.get("KOLTRA_REPLACEMENT_DIR"), "the build's replacement DLL is not named")
    def test_a_dll_first_on_the_path_is_bound_by_ordinal(self):
        # The replacement offers only operation 224, answering 4242; the bridge names
        # every ordinal it lacks and still loads.
        bridge = os.path.join(_lib_dir, "libkoltravtss.so")
        env = dict(os.environ, LD_LIBRARY_PATH=os.environ["KOLTRA_REPLACEMENT_DIR"])
        code = ("import ctypes, sys\n"
                "lib = ctypes.CDLL(sys.argv[1])\n"
                "lib.VTSSPUT.restype = ctypes.c_int16\n"
                "lib.VTSSPUT.argtypes = [ctypes.c_int32, ctypes.c_int16, ctypes.c_int16, ctypes.c_char_p]\n"
                "print(lib.VTSSPUT(1, 1, 1, b'x'), lib.VTSSPUT(1, 0, 1, b'x'))\n")
        run = subprocess.run([sys.executable, "-c", code, bridge], env=env, capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.split(), ["4242", "-1"])  # a missing operation gives -1
        self.assertIn("libvtssdll.so has no operation with ordinal 160", run.stderr)
        self.assertNotIn("ordinal 224", run.stderr)


if __name__ == "__main__":
    unittest.main()
