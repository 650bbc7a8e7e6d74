"""The C and Python snippets of the README work as written."""
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]


def blocks(language):
    text = (ROOT / "README.md").read_text(encoding="utf-8")
    return re.findall(r"```" + language + r"\n(.*?)```", text, re.S)


def snippet(language):
    found = blocks(language)
    assert len(found) == 1, f"expected one {language} block in the README"
    return found[0]


def c_build_command():
    """The README's shell line that builds and runs the C snippet."""
    lines = [line for block in blocks("sh") for line in block.splitlines() if "example.c" in line]
    assert len(lines) == 1, "expected one command building example.c in the README"
    return lines[0]


class ReadmeSnippets(unittest.TestCase):
    def test_python_snippet(self):
        # The package from the source tree, as after `pip install ./python`.
        env = dict(os.environ, PYTHONPATH=str(ROOT / "python"))
        out = subprocess.run(["python3", "-c", snippet("python")], capture_output=True, check=True, env=env)
        self.assertEqual(out.stdout.decode("utf-8").strip(), "Ærø")

    def test_c_snippet_with_the_readme_command(self):
        # The command runs verbatim in a directory laid out like the source tree after
        # the build: include/ and build/default (the libraries this suite was built with).
        libs = pathlib.Path(os.environ["KOLTRA_LIB_DIR"])
        standin = pathlib.Path(os.environ["KOLTRA_STANDIN_DIR"])
        with tempfile.TemporaryDirectory() as tmp:
            tree = pathlib.Path(tmp)
            (tree / "include").symlink_to(ROOT / "include")
            (tree / "build" / "default").mkdir(parents=True)
            for lib in libs.glob("*.so"):
                (tree / "build" / "default" / lib.name).symlink_to(lib)
            (tree / "build" / "default" / "standin").symlink_to(standin)
            (tree / "example.c").write_text(snippet("c"))
            env = dict(os.environ)
            env.pop("LD_LIBRARY_PATH", None)  # the program must find the libraries itself
            extra = os.environ.get("KOLTRA_C_FLAGS", "")
            if extra:
                # Instrumented libraries need the sanitizer runtime in the program too:
                # a `cc` that adds it, ahead on the PATH, leaves the command untouched.
                bin_dir = tree / "bin"
                bin_dir.mkdir()
                wrapper = bin_dir / "cc"
                wrapper.write_text(f'#!/bin/sh\nexec {shutil.which("cc")} "$@" {extra}\n')
                wrapper.chmod(0o755)
                env["PATH"] = f"{bin_dir}:{env['PATH']}"
            out = subprocess.run(["bash", "-c", c_build_command()], cwd=tree, env=env, capture_output=True)
            self.assertEqual(out.returncode, 0, out.stderr.decode(errors="replace"))
            self.assertEqual(out.stdout.decode(), "12.75 has 2 lines\n")


if __name__ == "__main__":
    unittest.main()
