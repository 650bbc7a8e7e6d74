"""A build backend that needs nothing beyond the standard library.

It makes a pure-Python wheel of the koltra package (and an sdist of this folder), so
that pip can install the package without fetching setuptools from a package index.
"""
import base64
import hashlib
import io
import os
import pathlib
import tarfile
import zipfile

try:
    import tomllib
except ImportError:  # Python < 3.11: the few fields are read by hand below.
    tomllib = None

HERE = pathlib.Path(__file__).resolve().parent.parent


def _project():
    text = (HERE / "pyproject.toml").read_text()
    if tomllib:
        return tomllib.loads(text)["project"]
    project, section = {}, None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("["):
            section = line
        elif section == "[project]" and "=" in line:
            key, value = (part.strip() for part in line.split("=", 1))
            project[key] = value.strip('"')
    return project


def _metadata(project):
    return (f"Metadata-Version: 2.1\nName: {project['name']}\nVersion: {project['version']}\n"
            f"Summary: {project.get('description', '')}\nRequires-Python: {project.get('requires-python', '')}\n")


def _files():
    for path in sorted((HERE / "koltra").rglob("*.py")):
        yield path.relative_to(HERE).as_posix(), path.read_bytes()


def _record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}\n"


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    project = _project()
    name, version = project["name"], project["version"]
    dist_info = f"{name}-{version}.dist-info"
    wheel_name = f"{name}-{version}-py3-none-any.whl"
    entries = list(_files())
    entries.append((f"{dist_info}/METADATA", _metadata(project).encode()))
    entries.append((f"{dist_info}/WHEEL",
                    b"Wheel-Version: 1.0\nGenerator: koltra-backend\nRoot-Is-Purelib: true\nTag: py3-none-any\n"))
    record = "".join(_record_line(n, d) for n, d in entries) + f"{dist_info}/RECORD,,\n"
    entries.append((f"{dist_info}/RECORD", record.encode()))
    with zipfile.ZipFile(os.path.join(wheel_directory, wheel_name), "w", zipfile.ZIP_DEFLATED) as wheel:
        for entry, data in entries:
            wheel.writestr(zipfile.ZipInfo(entry, date_time=(1980, 1, 1, 0, 0, 0)), data)
    return wheel_name


def build_sdist(sdist_directory, config_settings=None):
    project = _project()
    base = f"{project['name']}-{project['version']}"
    with tarfile.open(os.path.join(sdist_directory, base + ".tar.gz"), "w:gz") as sdist:
        for path in ["pyproject.toml", "_build/backend.py"] + [n for n, _ in _files()]:
            sdist.add(HERE / path, arcname=f"{base}/{path}")
        info = tarfile.TarInfo(f"{base}/PKG-INFO")
        data = _metadata(project).encode()
        info.size = len(data)
        sdist.addfile(info, io.BytesIO(data))
    return base + ".tar.gz"
