import ctypes
import unittest

from koltra_ctypes import koltra, koltravtss, hostrt, text, Table


class TablesFromPython(unittest.TestCase):
    def test_cells_round_trip(self):
        t = Table(koltra.ITABNEW(2, 2))
        self.assertTrue(t.value)
        koltra.ITABPUT(t, 1, 2, "Ærø 42".encode("latin-1"))
        self.assertEqual(text(koltra.ITABGET(t, 1, 2)), "Ærø 42".encode("latin-1"))
        self.assertEqual(koltra.ITABGETLONG(t, 1, 2), 0)
        koltra.ITABPUT(t, 2, 1, b"  -123x")
        self.assertEqual(koltra.ITABGETLONG(t, 2, 1), -123)
        value = ctypes.c_double(1234.5)
        koltra.ITABPUTREAL(t, 2, 2, ctypes.byref(value))
        self.assertEqual(text(koltra.ITABGET(t, 2, 2)), b"1234.5")
        koltra.ITABDELETE(ctypes.byref(t))
        self.assertFalse(t.value)

    def test_smart_sort_and_find(self):
        t = Table(koltra.ITABNEW(0, 1))
        names = ["Åse", "anders", "Ærø", "Bo", "a10", "a9"]
        for line, name in enumerate(names, start=1):
            self.assertEqual(koltra.ITABINSERTLINE(t, line), 1)
            koltra.ITABPUT(t, line, 1, name.encode("latin-1"))
        koltra.ITABSMARTSORT(t, 1)
        cells = [text(koltra.ITABGET(t, line, 1)).decode("latin-1") for line in range(1, 7)]
        self.assertEqual(cells, ["a9", "a10", "anders", "Bo", "Ærø", "Åse"])
        self.assertEqual(koltra.ITABFIND(t, "Bo".encode("latin-1"), 1, 1, 0), 4)
        koltra.ITABSMARTSORT(t, -1)
        self.assertEqual(text(koltra.ITABGET(t, 1, 1)).decode("latin-1"), "Åse")
        koltra.ITABDELETE(ctypes.byref(t))

    def test_dead_handle_raises_420(self):
        t = Table(koltra.ITABNEW(1, 1))
        stale = Table(t.value)
        koltra.ITABDELETE(ctypes.byref(t))
        hostrt.HostTakeError()
        self.assertEqual(koltra.ITABGETNUMLINES(stale), 0)
        self.assertEqual(hostrt.HostTakeError(), 420)
        self.assertEqual(text(koltra.ITABGET(None, 1, 1)), b"")
        self.assertEqual(hostrt.HostTakeError(), 420)

    def test_ordinals_and_wep(self):
        self.assertEqual(koltra.KoltraProcByOrdinal(50), ctypes.cast(koltra.ITABGETNUMLINES, ctypes.c_void_p).value)
        self.assertEqual(koltra.WEP(0), 1)
        self.assertEqual(koltravtss.WEP(0), 1)


if __name__ == "__main__":
    unittest.main()
