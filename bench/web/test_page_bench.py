"""The benchmark's verdicts: a goal is met only by the same work within its
ratio, a key only within its delay, a program only under its size."""
import os
import sys

import pytest

sys.path.insert(0, os.path.dirname(__file__))
import page_bench  # noqa: E402


def timing(best, checksum="00ff"):
    return {"best": best, "median": best, "first": best, "runs": 5, "checksum": checksum}


@pytest.mark.parametrize("page, verdict, ok", [
    (timing(24.9), "met", True),                      # 2.49x of 10 ms, goal 2.5x
    (timing(25.1), "missed", False),
    (timing(5.0, checksum="00fe"), "DIFFERENT WORK", False),  # fast, but other work
    (None, "missing in the page", False),
])
def test_speed_verdicts(page, verdict, ok):
    native = {"3-OPT descent n=100": timing(10.0)}
    lines, all_met = page_bench.speed_table(native, {} if page is None else {"3-OPT descent n=100": page})
    assert verdict in lines[1]
    assert all_met is ok


def test_each_side_keeps_its_best_and_its_checksum():
    best = {"bbtsp search": timing(30.0)}
    page_bench.keep_best(best, {"bbtsp search": timing(20.0)}, "page")
    page_bench.keep_best(best, {"bbtsp search": timing(40.0)}, "page")
    assert best["bbtsp search"]["best"] == 20.0
    with pytest.raises(SystemExit, match="changed its checksum"):
        page_bench.keep_best(best, {"bbtsp search": timing(20.0, checksum="0001")}, "page")


@pytest.mark.parametrize("delays, exit_code, ok", [
    ([3.0, 40.0, 99.0], 0, True),
    ([3.0, 40.0, 100.5], 0, False),
    ([], 0, False),           # no key came during the work: nothing was measured
    ([3.0], None, False),     # the program crashed
])
def test_key_verdicts(delays, exit_code, ok):
    result = {"cases": [{"name": "bbtsp u22", "exitCode": exit_code, "ms": 700.0, "delays": delays,
                         "errors": ""}]}
    assert page_bench.key_table(result, {"bbtsp u22": 300.0})[1] is ok


def test_sizes_under_the_goal(tmp_path):
    for program in page_bench.PROGRAMS:
        (tmp_path / f"{program}.js").write_bytes(b"x" * 100 * 1024)
        (tmp_path / f"{program}.wasm").write_bytes(b"x" * 699 * 1024)
    assert page_bench.size_table(tmp_path)[1] is True
    (tmp_path / "bbtsp.wasm").write_bytes(b"x" * 700 * 1024)   # 800 KB together
    lines, ok = page_bench.size_table(tmp_path)
    assert not ok and "missed" in next(line for line in lines if line.startswith("bbtsp"))
    (tmp_path / "bbtsp.wasm").unlink()
    lines, ok = page_bench.size_table(tmp_path)
    assert not ok and "not built" in next(line for line in lines if line.startswith("bbtsp"))
