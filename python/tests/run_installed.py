#!/usr/bin/env python3
"""Installs the package into a fresh virtual environment, offline, and runs its tests
there, from outside the source tree, so that they exercise what pip installed.

    run_installed.py VENV_DIR
"""
import os
import pathlib
import shutil
import subprocess
import sys

here = pathlib.Path(__file__).resolve().parent
venv = pathlib.Path(sys.argv[1]).resolve()
shutil.rmtree(venv, ignore_errors=True)
# The system's site packages stay visible for openpyxl, which reads saved workbooks back.
subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)], check=True)
python = venv / "bin" / "python"
subprocess.run([str(python), "-m", "pip", "install", "--no-index", "--quiet", str(here.parent)], check=True)
result = subprocess.run([str(python), "-m", "unittest", "discover", "-v", "-s", str(here), "-t", str(here)],
                        cwd=venv)
sys.exit(result.returncode)
