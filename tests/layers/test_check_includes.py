"""The include check on small trees: each planted include against the
layers is named and fails the check; includes down the layers pass."""
import pathlib
import subprocess
import sys

import pytest

CHECK = pathlib.Path(__file__).with_name("check_includes.py")


def run_check(tree, files):
    for name, text in files.items():
        path = tree / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    return subprocess.run([sys.executable, str(CHECK), str(tree)], capture_output=True, text=True)


BASE = {
    "platform/screen.h": "#pragma once\n",
    "common/tour.h": '#include "platform/screen.h"\n',
    "kernels/scan.h": '#include "common/tour.h"\n',
    "workbench/frame/run.h": '#include "kernels/scan.h"\n#include "workbench/step.h"\n',
    "workbench/step.h": '#include "frame/run.h"\n',
    "bbtsp/search.cpp": '#include "kernels/scan.h"\n#include <vector>\n',
}


def test_includes_down_the_layers_pass(tmp_path):
    result = run_check(tmp_path, BASE)
    assert result.returncode == 0, result.stdout


@pytest.mark.parametrize(
    "name, line, said",
    [
        ("bbtsp/search.cpp", '#include "workbench/step.h"', "one program folder includes another's header"),
        ("bbtsp/search.cpp", '#include "../workbench/step.h"', "one program folder includes another's header"),
        ("common/tour.h", '#include "kernels/scan.h"', "common is below kernels"),
        ("platform/screen.h", '#include "common/tour.h"', "platform is below common"),
        ("kernels/scan.h", '#include "bbtsp/search.h"', "kernels is below bbtsp"),
        ("common/tour.h", '#include "tests/unit/helper.h"', "code includes tests/"),
    ],
)
def test_an_include_against_the_layers_fails(tmp_path, name, line, said):
    files = dict(BASE, **{"bbtsp/search.h": "", "tests/unit/helper.h": ""})
    files[name] = files[name] + line + "\n"
    result = run_check(tmp_path, files)
    assert result.returncode == 1
    assert f"{name}:" in result.stdout and said in result.stdout
