"""display --figure and --png as pictures for a report, through the real
program: the figures read back as a reader sees them (dots at the nodes'
places in one scale, inside the frame; the title, the tour and its cost),
the picks and the limit, --force, and the tours refused before anything is
written."""
import os
import re
import subprocess

import pytest

from conftest import base_env, program, run_pipes
from files import write

# A wide problem, so that one scale for both axes is not one by chance.
NODES = [(0, 0), (400, 0), (400, 100), (200, 60), (0, 100)]
TOURS = [[1, 2, 3, 4, 5], [1, 4, 2, 3, 5]]
DOT_RGB = (192, 57, 43)


def said(r):
    """Standard output with its blanks and line ends as single blanks: the
    80-column screen wraps a long line."""
    return " ".join(r.stdout.decode().split())


def xy_text(nodes, m=400):
    return f"{len(nodes):5d}{m:8d}\r\n" + "".join(f"{x:6d} {y:6d}\r\n" for x, y in nodes)


def sol_text(tours):
    return "".join("".join(f" {v:2d}" for v in t) + "\r\n" for t in tours)


def matrix(nodes):
    return [[round(((ax - bx) ** 2 + (ay - by) ** 2) ** 0.5) for bx, by in nodes] for ax, ay in nodes]


def dis_text(name, nodes):
    rows = "".join(" ".join(str(v) for v in row) + "\r\n" for row in matrix(nodes))
    return f"{name}\r\n{len(nodes)}\r\n{rows}"


def cost(nodes, tour):
    m = matrix(nodes)
    return sum(m[a - 1][b - 1] for a, b in zip(tour, tour[1:] + tour[:1]))


@pytest.fixture
def problem(workdir):
    write(workdir, "w.xy", xy_text(NODES))
    write(workdir, "w.sol", sol_text(TOURS))
    write(workdir, "w.dis", dis_text("wide: five towns", NODES))
    return workdir


def assert_one_scale(dots, nodes):
    """Each dot is where one linear map with the same scale on both axes
    (y up) puts its node; returns that scale."""
    (x0, y0), (x1, _), (_, y2) = dots[0], dots[1], dots[2]
    sx = (x1 - x0) / (nodes[1][0] - nodes[0][0])
    sy = (y0 - y2) / (nodes[2][1] - nodes[0][1])
    assert sx > 0 and abs(sx - sy) / sx < 0.02, (sx, sy)
    for (x, y), (nx, ny) in zip(dots, nodes):
        assert abs(x - (x0 + sx * (nx - nodes[0][0]))) < 2.5 and abs(y - (y0 - sx * (ny - nodes[0][1]))) < 2.5
    return sx


def svg_dots_and_frame(svg):
    dots = [(float(x), float(y)) for x, y in re.findall(r"href='#gpPt6' transform='translate\(([\d.]+),([\d.]+)\)", svg)]
    # The plot's frame: the closed rectangle gnuplot draws as the border.
    frame = re.findall(r"d='M([\d.]+),([\d.]+) L([\d.]+),([\d.]+) L([\d.]+),([\d.]+) L([\d.]+),([\d.]+) L", svg)[-1]
    xs, ys = [float(v) for v in frame[0::2]], [float(v) for v in frame[1::2]]
    return dots, (min(xs), min(ys), max(xs), max(ys))


def test_svg_figure_puts_each_node_in_one_scale_inside_the_frame_under_its_title(problem):
    r = run_pipes("display", ["--figure", "--svg", "--labels", "w"], cwd=problem)
    assert r.returncode == 0, r.stdout
    assert r.stdout.decode().split("\n")[:4] == ["wrote w.1.png", "wrote w.1.svg", "wrote w.2.png", "wrote w.2.svg"]
    for k, tour in enumerate(TOURS, 1):
        svg = open(os.path.join(problem, f"w.{k}.svg")).read()
        dots, (left, top, right, bottom) = svg_dots_and_frame(svg)
        assert len(dots) == len(NODES)
        assert_one_scale(dots, NODES)
        # A margin: no dot on the frame.
        assert all(left + 8 < x < right - 8 and top + 8 < y < bottom - 8 for x, y in dots), (dots, left, top)
        texts = re.findall(r"<text>([^<]*)</text>", svg)
        assert "wide: five towns" in texts
        assert f"tour {k} of 2, cost {cost(NODES, tour)}" in texts
        assert all(str(i) in texts for i in range(1, 6))  # --labels
        # The tour's lines visit the dots in tour order and close the cycle.
        path = re.findall(r"<path stroke='rgb\( 74, 122, 184\)'\s+d='([^']*)'", svg)[0]
        points = [tuple(map(float, p.split(","))) for p in re.findall(r"[ML]([\d.]+,[\d.]+)", path)]
        expect = [dots[v - 1] for v in tour + tour[:1]]
        assert len(points) == len(expect)
        assert all(abs(a - c) < 1 and abs(b - d) < 1 for (a, b), (c, d) in zip(points, expect)), (points, expect)


def png_pixels(path):
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True,
                         timeout=30).stdout
    magic, width, height, _, data = ppm.split(maxsplit=4)
    assert magic == b"P6"
    return int(width), int(height), data


def dot_centres(path):
    """The centres of the red dots, in the order of the nodes they are nearest."""
    width, height, data = png_pixels(path)
    red = {(i // 3 % width, i // 3 // width) for i in range(0, len(data), 3)
           if abs(data[i] - DOT_RGB[0]) < 30 and abs(data[i + 1] - DOT_RGB[1]) < 30 and abs(data[i + 2] - DOT_RGB[2]) < 30}
    blobs = []
    while red:
        todo, blob = [red.pop()], []
        while todo:
            x, y = todo.pop()
            blob.append((x, y))
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if n in red:
                    red.remove(n)
                    todo.append(n)
        blobs.append((sum(p[0] for p in blob) / len(blob), sum(p[1] for p in blob) / len(blob)))
    return width, height, blobs


def test_png_figure_shows_a_dot_at_each_node_in_one_scale(problem):
    assert run_pipes("display", ["--figure", "--tour", "2", "w"], cwd=problem).returncode == 0
    assert not os.path.exists(os.path.join(problem, "w.1.png"))
    width, height, blobs = dot_centres(os.path.join(problem, "w.2.png"))
    assert width > height  # a wide problem gives a wide picture
    assert len(blobs) == len(NODES)
    # Sorted back to the nodes: left to right, then bottom to top.
    order = sorted(range(len(NODES)), key=lambda i: (NODES[i][0], -NODES[i][1]))
    by_node = [None] * len(NODES)
    for i, blob in zip(order, sorted(blobs, key=lambda b: (round(b[0] / 5), b[1]))):
        by_node[i] = blob
    assert_one_scale(by_node, NODES)
    assert all(20 < x < width - 20 and 20 < y < height - 20 for x, y in blobs)


def names(workdir, ext="png"):
    return sorted(int(f.split(".")[1]) for f in os.listdir(workdir) if f.endswith("." + ext))


SQUARE = [(10, 10), (90, 10), (90, 90), (10, 90)]


@pytest.fixture
def many(workdir):
    write(workdir, "t.xy", xy_text(SQUARE, 100))
    write(workdir, "t.sol", sol_text([[1, 2, 3, 4]] * 23))
    return workdir


@pytest.mark.parametrize("args,written,message", [
    ([], list(range(1, 21)) + [23], "t.sol holds 23 tours: writing tours 1 to 20 and 23 (--all writes all 23;"),
    (["--all"], list(range(1, 24)), "wrote t.23.png"),
    (["--tour", "21-22"], [21, 22], "wrote t.22.png"),
    (["--tour", "last"], [23], "wrote t.23.png"),
    (["--tour", "5"], [5], "wrote t.5.png"),
])
def test_picks_and_the_limit_choose_the_pictures(many, args, written, message):
    r = run_pipes("display", ["--png", *args, "t"], cwd=many)
    assert r.returncode == 0
    assert message in said(r)
    assert names(many) == written


@pytest.mark.parametrize("args,code,message", [
    (["--png", "--tour", "24", "t"], 1, "t.sol holds 23 tours, no tour 24"),
    (["--png", "--tour", "3-x", "t"], 2, "display: --tour takes K, K-L or last, not 3-x; see display --help"),
    (["--png", "--tour", "2", "--all", "t"], 2, "display: --tour and --all: one of them; see display --help"),
    (["--tour", "2", "t"], 2, "display: --tour goes with --png or --figure; see display --help"),
    (["--png", "--svg", "t"], 2, "display: --svg goes with --figure; see display --help"),
    (["--figure", "a", "b"], 2, "display: one name is needed, for NAME.xy and NAME.sol; see display --help"),
])
def test_picks_beyond_the_file_and_bad_options_are_refused(many, args, code, message):
    """A refusal is on the screen and, for scripts, on standard error; a bad
    command line is one line on standard error alone."""
    r = run_pipes("display", args, cwd=many)
    assert (r.returncode, r.stderr.decode()) == (code, message + "\n")
    assert said(r) == (message if code == 1 else "")
    assert names(many) == []


@pytest.mark.parametrize("mode", ["--png", "--figure"])
def test_a_file_without_tours_says_so(workdir, mode):
    write(workdir, "t.xy", xy_text(SQUARE, 100))
    write(workdir, "t.sol", "\r\n")
    r = run_pipes("display", [mode, "t"], cwd=workdir)
    assert (r.returncode, said(r)) == (0, "t.sol holds no tour: no picture written")


def test_existing_pictures_are_replaced_only_with_force(many):
    assert run_pipes("display", ["--figure", "--svg", "--tour", "1-2", "t"], cwd=many).returncode == 0
    path = os.path.join(many, "t.2.svg")
    write(many, "t.2.svg", "mine")
    r = run_pipes("display", ["--figure", "--svg", "--tour", "2-3", "t"], cwd=many)
    assert r.returncode == 1
    assert said(r) == "t.2.png and 1 more exist; nothing written (--force replaces)"
    assert open(path).read() == "mine" and names(many) == [1, 2]
    r = run_pipes("display", ["--figure", "--svg", "--force", "--tour", "2-3", "t"], cwd=many)
    assert r.returncode == 0
    assert "replacing t.2.svg" in r.stdout.decode()
    assert open(path).read().startswith("<?xml") and names(many, "svg") == [1, 2, 3]
    assert oct(os.stat(path).st_mode & 0o777) == oct(0o666 & ~current_umask())


def current_umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


@pytest.mark.parametrize("sol,line,fault", [
    (" 1 2 3\r\n", 1, "tour cut short by the end of the file after 3 of 4 nodes"),
    (" 1 2 3\r\n 1 2 3 4\r\n", 1, "the line holds 3 of 4 nodes"),
    (" 1 2 3 4\r\n 1 2 3 99\r\n", 2, "node 99 outside 1..4"),
    (" 1 2 3 4\r\n 1 2\r\n 3 4\r\n", 2, "the line holds 2 of 4 nodes"),
    (" 1 2 3 4 1\r\n", 1, "the line holds more than 4 nodes"),
])
@pytest.mark.parametrize("mode", ["--png", "--figure"])
def test_tours_the_solvers_refuse_are_refused_before_any_picture(workdir, sol, line, fault, mode):
    write(workdir, "t.xy", xy_text(SQUARE, 100))
    write(workdir, "t.sol", sol)
    r = run_pipes("display", [mode, "t"], cwd=workdir)
    assert r.returncode == 1
    assert said(r) == f"Bad tour in the solutions file: t.sol, line {line}: {fault}"
    assert r.stderr.decode() == f"Bad tour in the solutions file: t.sol, line {line}: {fault}\n"
    assert names(workdir) == []


def test_without_gnuplot_a_figure_fails_and_an_old_picture_stays(many):
    write(many, "t.1.png", "mine")
    env = dict(base_env(), PATH="/nonexistent")
    r = subprocess.run([program("display"), "--figure", "--force", "--tour", "1", "t"], cwd=many, env=env,
                       capture_output=True, timeout=60)
    assert r.returncode == 1
    assert r.stderr.decode() == "gnuplot could not be run (install gnuplot-nox)\n"
    assert open(os.path.join(many, "t.1.png")).read() == "mine"
    assert sorted(os.listdir(many)) == ["t.1.png", "t.sol", "t.xy"]  # no half-written file


def test_a_data_file_of_other_nodes_is_refused_before_any_picture(many):
    write(many, "t.dis", dis_text("five", NODES))
    r = run_pipes("display", ["--figure", "--tour", "1", "t"], cwd=many)
    assert r.returncode == 1
    assert said(r) == "The data file t.dis has 5 nodes, the xy file t.xy 4"
    assert names(many) == []


def test_a_name_is_never_part_of_the_gnuplot_commands(workdir):
    odd = "it's $(touch pwned) `x`\" ; system('touch pwned2')"
    write(workdir, odd + ".xy", xy_text(SQUARE, 100))
    write(workdir, odd + ".sol", sol_text([[1, 2, 3, 4]]))
    r = run_pipes("display", ["--figure", "--svg", "--", odd], cwd=workdir)
    assert r.returncode == 0, r.stdout
    assert not {"pwned", "pwned2"} & set(os.listdir(workdir))
    svg = open(os.path.join(workdir, odd + ".1.svg")).read()
    assert "it&apos;s $(touch pwned)" in svg or "it's $(touch pwned)" in svg
