"""The demonstration prints its Latin-1 texts in the terminal's character set."""
import os
import pathlib
import subprocess
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
DATA = ROOT / "examples" / "data" / "inventory.txt"


def run_demo(locale):
    env = dict(os.environ, LC_ALL=locale)
    out = subprocess.run([os.environ["KOLTRA_DEMO"], str(DATA)], env=env, capture_output=True, timeout=60)
    assert out.returncode == 0, out.stderr.decode(errors="replace")
    return out.stdout


class DemoCharacterSet(unittest.TestCase):
    def test_names_in_the_locales_character_set(self):
        # Every name of the sample data with a letter outside ASCII, as the data has it.
        names = [line.split(b";")[1] for line in DATA.read_bytes().splitlines() if line]
        accented = [n for n in names if any(b >= 0x80 for b in n)]
        self.assertTrue(accented, "the sample data should hold names with accented letters")
        cases = [
            # locale, the terminal's encoding, whether the accented names survive whole
            ("C.UTF-8", "utf-8", True),
            ("C", "ascii", False),
        ]
        for locale, encoding, whole in cases:
            with self.subTest(locale=locale):
                text = run_demo(locale).decode(encoding)  # strict: a stray byte fails
                for name in accented:
                    self.assertEqual(name.decode("latin-1") in text, whole, name)


if __name__ == "__main__":
    unittest.main()
