"""Tables saved as workbooks: texts stay texts, headings only on request."""
import os
import tempfile
import unittest

import koltra

try:
    import openpyxl
except ImportError:  # Debian's python3-openpyxl reads the workbooks back
    openpyxl = None


@unittest.skipIf(openpyxl is None, "openpyxl (Debian python3-openpyxl) is not installed")
class Workbooks(unittest.TestCase):
    ROWS = [["002272", "+5", "2.0"], ["Ærø, \"q\"", "", "1E5"], ["", "12", "x\ny"], ["", "", ""],
            ["7", "", ""]]

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def saved(self, rows, headings):
        path = os.path.join(self.dir.name, "t.xlsx")
        with koltra.Table.from_rows(rows, titles=["Code", "Sign", "Real"]) as t:
            t.to_xlsx(path, headings=headings)
        return openpyxl.load_workbook(path).active

    def test_cells_stay_texts_from_a1(self):
        def grid(rows):
            return [tuple(c or None for c in row) for row in rows]
        shifted = [["", "", "", ""]] + [[""] + row for row in self.ROWS]
        cases = [
            ("no headings", self.ROWS, False, grid(self.ROWS)),
            ("headings", self.ROWS, True, [("Code", "Sign", "Real")] + grid(self.ROWS)),
            ("empty first line and column", shifted, False, [(None,) * 4] + grid(shifted[1:])),
        ]
        for name, rows, headings, expected in cases:
            with self.subTest(name):
                sheet = self.saved(rows, headings)
                self.assertEqual(list(sheet.values), expected)
                self.assertEqual({c.data_type for row in sheet.iter_rows() for c in row if c.value}, {"s"})

    def test_a_file_that_cannot_be_written_is_an_error(self):
        with koltra.Table(1, 1) as t, self.assertRaises(FileNotFoundError) as raised:
            t.to_xlsx(os.path.join(self.dir.name, "missing", "t.xlsx"))
        self.assertIsInstance(raised.exception, koltra.KoltraFileError)


if __name__ == "__main__":
    unittest.main()
