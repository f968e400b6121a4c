"""The built site served as `bash scripts/web.sh serve` serves it: the
project's own server on 127.0.0.1, on a free port it prints."""
import os
import re
import subprocess
import sys

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "web_serve.py")


class SiteServer:
    def __init__(self, folder):
        self.process = subprocess.Popen([sys.executable, SERVE, folder, "0"], stdout=subprocess.PIPE,
                                        stdin=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        found = re.search(r"(http://127\.0\.0\.1:\d+/)", line)
        if not found:
            self.close()
            raise RuntimeError(f"the server did not say where it serves: {line!r}")
        self.url = found.group(1)

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=20)
        self.process.stdout.close()
