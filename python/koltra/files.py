"""Host files as the libraries see them, and writing a user's file without losing it.

The libraries open files by DOS name, which they resolve on the text ("sl/../x" drops
"sl" even when it is a symbolic link). The package resolves every path once, on the
host (realpath), and hands the library a DOS name that its view maps to that very file:
the drive whose folder holds it, then the rest of the path. A path no drive reaches is
refused rather than guessed.

replacing() is how every writer of the package writes: into a temporary file beside the
real target (symbolic links followed), checked by the writer, then renamed over the
target with the target's mode and owner (a new file gets the mode the umask gives).
A target with other hard links is overwritten in place once the new content is whole,
so the links stay. A character device or FIFO is written in place; nothing else that is
not a regular file is replaced. Writers of one folder take turns (an exclusive flock on
the folder), so two programs saving the same file do not interleave.
"""
import contextlib
import ctypes
import errno
import fcntl
import os
import select
import stat
import tempfile

from . import _library
from .errors import KoltraFileError, from_os_error, file_error

_platform = _library.platform
_platform.DosDriveFolder.restype = ctypes.c_char_p
_platform.DosDriveFolder.argtypes = [ctypes.c_char]
_platform.DosHostPath.restype = ctypes.c_int
_platform.DosHostPath.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_char_p, ctypes.c_size_t]


def host_path(path):
    """`path` (str, bytes or path-like) resolved on the host, as bytes."""
    path = os.fsencode(path)
    if b"\0" in path:
        raise ValueError(f"a file name cannot hold a NUL byte: {path!r}")
    return os.path.realpath(path)


def failure(filename, reason):
    """The KoltraFileError for a library call that failed: the system's reason when
    the call left one in errno (see system_errno), else `reason`."""
    number = _library.system_errno()
    return file_error(number, filename) if number else KoltraFileError(None, reason, filename)


def dos_name(path, create=False):
    """The DOS name (bytes) under which the libraries find the host file `path`, which
    is already resolved (host_path). With `create` the file need not exist yet."""
    best = None
    for letter in b"ABCDEFGHIJKLMNOPQRSTUVWXYZ":
        folder = _platform.DosDriveFolder(bytes([letter]))
        if not folder:
            continue
        inside = path == folder or path.startswith(folder.rstrip(b"/") + b"/")
        if inside and (best is None or len(folder) > len(best[1])):
            best = (letter, folder)
    if best:
        name = bytes([best[0]]) + b":/" + path[len(best[1].rstrip(b"/")):].lstrip(b"/")
        resolved = ctypes.create_string_buffer(4096)
        if _platform.DosHostPath(name, 1 if create else 0, resolved, len(resolved)) >= 0 \
                and resolved.value == path:
            return name
    raise KoltraFileError(None, "no drive of the libraries' DOS view reaches this file "
                                "(see KOLTRA_DRIVE_A..Z)", os.fsdecode(path))


def _umask():
    try:
        with open("/proc/self/status") as status:
            for line in status:
                if line.startswith("Umask:"):
                    return int(line.split()[1], 8)
    except OSError:
        pass
    mask = os.umask(0o022)
    os.umask(mask)
    return mask


def _copy_in_place(source, target):
    """Overwrites `target` with the bytes of `source`, space reserved first so that a
    full disk cannot stop it half-way."""
    with open(source, "rb") as src, open(target, "r+b") as dst:
        size = os.fstat(src.fileno()).st_size
        if size:
            os.posix_fallocate(dst.fileno(), 0, size)
        while True:
            block = src.read(1 << 20)
            if not block:
                break
            dst.write(block)
        dst.truncate(size)
        dst.flush()
        os.fsync(dst.fileno())


class _Target:
    """What replacing() yields: `path` of the file to write now (the temporary file, or
    the target itself when it is written in place, `replaces` telling which) and
    `filename`, the target as the caller named it."""

    def __init__(self, path, filename, replaces):
        self.path = path
        self.filename = filename
        self.replaces = replaces
        self.dos_name = None

    def library_name(self):
        """The DOS name of `path`, for a library's writer."""
        if self.dos_name is None:
            self.dos_name = dos_name(self.path, create=True)
        return self.dos_name


@contextlib.contextmanager
def _reasons(filename):
    """An OSError of the system raised inside becomes the KoltraFileError for
    `filename` (ENOSPC a DiskFullError), and a KoltraFileError without a name gets it."""
    try:
        yield
    except KoltraFileError as error:
        if error.filename is None:
            error.filename = filename
        raise
    except OSError as error:
        raise from_os_error(error, filename) from None


# The libraries end the application when the user gives up on a full disk; a Python
# program is told by an exception instead (the export then raises runtime error 17).
_FatalExitHandler = ctypes.CFUNCTYPE(None, ctypes.c_char_p)
_platform.PlatformSetFatalExitHandler.restype = ctypes.c_void_p
_platform.PlatformSetFatalExitHandler.argtypes = [ctypes.c_void_p]
_give_up = _FatalExitHandler(lambda text: None)


@contextlib.contextmanager
def staying_alive():
    """Within the block, a library that gives up on a full disk returns instead of
    ending the process; the handler the program had is put back after."""
    with _library.lock:
        previous = _platform.PlatformSetFatalExitHandler(ctypes.cast(_give_up, ctypes.c_void_p))
        try:
            yield
        finally:
            _platform.PlatformSetFatalExitHandler(previous)


@contextlib.contextmanager
def replacing(filename):
    """Yields a _Target to write; when the block ends without an exception the content
    becomes the file `filename`, otherwise the file is left as it was."""
    target = host_path(filename)
    try:
        st = os.stat(target)
    except FileNotFoundError:
        st = None
    except OSError as error:
        raise from_os_error(error, filename) from None
    if st is not None and not stat.S_ISREG(st.st_mode):
        if stat.S_ISCHR(st.st_mode) or stat.S_ISFIFO(st.st_mode):
            with _reasons(filename):
                yield _Target(target, filename, False)
            return
        if stat.S_ISDIR(st.st_mode):
            raise file_error(errno.EISDIR, filename)
        raise KoltraFileError(None, "not a regular file, a character device or a FIFO: not replaced", filename)

    folder = os.path.dirname(target)
    try:
        lock = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    except PermissionError:
        lock = None  # a folder we may write but not list: no turns to take
    except OSError as error:
        raise from_os_error(error, filename) from None
    temporary = None
    try:
        if lock is not None:
            fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            fd, temporary = tempfile.mkstemp(dir=folder, prefix=b"." + os.path.basename(target) + b".",
                                             suffix=b".tmp")
            try:
                if st is None:
                    os.fchmod(fd, 0o666 & ~_umask())
                else:
                    # The owner first: a change of owner clears the set-ID bits.
                    if (st.st_uid, st.st_gid) != (os.geteuid(), os.getegid()):
                        with contextlib.suppress(PermissionError):
                            os.fchown(fd, st.st_uid, st.st_gid)
                    os.fchmod(fd, stat.S_IMODE(st.st_mode))
            finally:
                os.close(fd)
        except OSError as error:
            raise from_os_error(error, filename) from None
        with _reasons(filename):
            yield _Target(temporary, filename, True)
        try:
            with open(temporary, "rb+") as written:
                os.fsync(written.fileno())
            if st is not None and st.st_nlink > 1:
                _copy_in_place(temporary, target)
            else:
                os.rename(temporary, target)
                temporary = None
        except OSError as error:
            raise from_os_error(error, filename) from None
    finally:
        if temporary is not None:
            with contextlib.suppress(OSError):
                os.unlink(temporary)
        if lock is not None:
            os.close(lock)


def open_input(filename):
    """The bytes of the file `filename`, read without blocking on what is not a regular
    file: a FIFO is read to its end, a folder or device is refused."""
    path = host_path(filename)
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    except OSError as error:
        raise from_os_error(error, filename) from None
    try:
        st = os.fstat(fd)
        if stat.S_ISDIR(st.st_mode):
            raise file_error(errno.EISDIR, filename)
        if stat.S_ISFIFO(st.st_mode):
            # Wait for a writer as any reader of a pipe does, on this descriptor: opening
            # the FIFO again would wait forever for a writer that already wrote and left.
            waiting = select.poll()
            waiting.register(fd, select.POLLIN)
            waiting.poll()
            os.set_blocking(fd, True)
        elif not stat.S_ISREG(st.st_mode):
            raise KoltraFileError(None, "not a regular file or a FIFO", filename)
        with os.fdopen(fd, "rb", closefd=False) as stream:
            return stream.read()
    except OSError as error:
        if isinstance(error, KoltraFileError):
            raise
        raise from_os_error(error, filename) from None
    finally:
        os.close(fd)
