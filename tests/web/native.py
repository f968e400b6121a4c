"""The native programs of the build, run on the same files as the page,
so that a test can hold the page's files against theirs."""
import os
import runpy
import shutil
import subprocess
import tempfile
import types

from conftest import BIN_DIR, EXAMPLES

HERE = os.path.dirname(os.path.abspath(__file__))


def e2e_helpers():
    """The end-to-end suite's terminal helpers (a pty read back by pyte)."""
    path = os.path.join(HERE, "..", "e2e", "conftest.py")
    os.environ.setdefault("TSP_BIN_DIR", BIN_DIR)
    return types.SimpleNamespace(**runpy.run_path(path, run_name="tsp_e2e_helpers"))


def folder(files):
    """A scratch folder holding {name: bytes}."""
    path = tempfile.mkdtemp(prefix="tsp-native-")
    for name, data in files.items():
        with open(os.path.join(path, name), "wb") as f:
            f.write(data)
    return path


def example(name):
    with open(os.path.join(EXAMPLES, name), "rb") as f:
        return f.read()


def read_folder(path):
    out = {}
    for name in os.listdir(path):
        with open(os.path.join(path, name), "rb") as f:
            out[name] = f.read()
    return out


def run(name, args, files, input_bytes=b""):
    """(exit code, standard output, {name: bytes} of the folder after)."""
    path = folder(files)
    try:
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", LANG="C.UTF-8")
        env.pop("DISPLAY", None)
        r = subprocess.run([os.path.join(BIN_DIR, name), *args], input=input_bytes, cwd=path,
                           capture_output=True, timeout=300, env=env)
        return r.returncode, r.stdout, read_folder(path)
    finally:
        shutil.rmtree(path, ignore_errors=True)
