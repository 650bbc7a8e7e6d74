"""The C and Python snippets of the README work as written."""
import os
import pathlib
import re
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]


def snippet(language):
    text = (ROOT / "README.md").read_text(encoding="utf-8")
    blocks = re.findall(r"```" + language + r"\n(.*?)```", text, re.S)
    assert len(blocks) == 1, f"expected one {language} block in the README"
    return blocks[0]


class ReadmeSnippets(unittest.TestCase):
    def test_python_snippet(self):
        out = subprocess.run(["python3", "-c", snippet("python")], capture_output=True, check=True)
        self.assertEqual(out.stdout.decode("utf-8").strip(), "Ærø")

    def test_c_snippet(self):
        libs = os.environ["KOLTRA_LIB_DIR"]
        standin = os.environ["KOLTRA_STANDIN_DIR"]
        with tempfile.TemporaryDirectory() as tmp:
            source = pathlib.Path(tmp, "snippet.c")
            source.write_text(snippet("c"))
            program = pathlib.Path(tmp, "snippet")
            subprocess.run(["cc", "-I", str(ROOT / "include"), str(source), "-o", str(program),
                            "-L", libs, "-L", standin, "-lkoltra", "-lhostrt",
                            f"-Wl,-rpath,{libs}:{standin}"] + os.environ.get("KOLTRA_C_FLAGS", "").split(),
                           check=True)
            out = subprocess.run([str(program)], capture_output=True, check=True)
            self.assertEqual(out.stdout.decode(), "12.75 has 2 lines\n")


if __name__ == "__main__":
    unittest.main()
