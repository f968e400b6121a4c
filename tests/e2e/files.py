"""Files in a test's folder: written from text or bytes, read back as bytes
or as the CR LF lines of a code page 437 file."""
import os


def write(workdir, name, data):
    """Writes `data` exactly: bytes as they are, text as UTF-8."""
    with open(os.path.join(workdir, name), "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)


def read(workdir, name):
    """The file's bytes."""
    with open(os.path.join(workdir, name), "rb") as f:
        return f.read()


def read_lines(workdir, name):
    """A list or solutions file's lines, from code page 437, split at CR LF
    (the last one empty when the file ends on a line end)."""
    return read(workdir, name).decode("cp437").split("\r\n")

