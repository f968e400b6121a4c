"""The workbench on six nodes of a circle, the problem the opt3 and opt2
tests share: its files, the TOP TEN board's fixed rows, the dialog up to
the xy prompt and the stop with ESC."""
from conftest import run_pty
from files import read_lines, write

# Six nodes on a circle: sides 400, short diagonals 693, long ones 800; every
# run ends on the circle, cost 2400.
HEXAGON_XY = [(900, 500), (700, 846), (300, 846), (100, 500), (300, 154), (700, 154)]


def write_hexagon(workdir, solutions=None):
    steps = [0, 400, 693, 800]
    rows = []
    for i in range(6):
        rows.append(" ".join(str(steps[min(abs(i - j), 6 - abs(i - j))]) for j in range(6)))
    write(workdir, "hexagon.dis", "hexagon\r\n6\r\n" + "\r\n".join(rows) + "\r\n")
    write(workdir, "hexagon.xy", "    6    1000\r\n" + "".join(f"{x:6d} {y:6d}\r\n" for x, y in HEXAGON_XY))
    if solutions is not None:
        write(workdir, "hexagon.sol", solutions)


BOARD_TOP = "╔" + "═" * 37 + "╗"
BOARD_TITLE = "╟────────    T O P   T E N    ────────╢"
BOARD_HEAD = "╠════╤════════════╤═══════════════════╣"


def stop_with_esc(s, workdir):
    """ESC between runs: "B Y E" at (30, 12), Enter, exit 0; the list file."""
    s.send("\x1b")
    s.wait_for("B Y E")
    assert s.at(30, 12, 5) == "B Y E"
    s.send("\r")
    assert s.finish() == 0
    return read_lines(workdir, "hexagon.lst")


def start_dialog(program, method, workdir):
    """Starts `program` on the hexagon, checks the title block and types the
    first three names, checking each prompt at its cell; the xy prompt waits."""
    write_hexagon(workdir)
    s = run_pty(program, cwd=workdir)
    s.wait_for("list file        = ")
    assert s.at(20, 6, 37) == " Local optimization - examples       "
    assert s.at(20, 7, 37) == f" Traveling salesman problem / {method}  "
    assert len(s.row(8)[19:56].strip()) > 0
    for name, label in (("hexagon.lst", "solutions file   = "), ("hexagon.sol", "data file        = "),
                        ("hexagon.dis", "xy file          = ")):
        s.send(name + "\r")
        s.wait_for(label)
    assert s.at(20, 12, 30) == "list file        = hexagon.lst"
    assert s.at(20, 14, 30) == "solutions file   = hexagon.sol"
    assert s.at(20, 16, 30) == "data file        = hexagon.dis"
    assert s.at(20, 18, 19) == "xy file          = "
    return s
