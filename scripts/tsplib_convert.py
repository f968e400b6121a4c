#!/usr/bin/python3
"""Converts a TSPLIB instance into the suite's files.

  tsplib_convert.py INSTANCE.tsp|INSTANCE.atsp OUTBASE

writes OUTBASE.dis (problem name, node count, the full cost matrix with 0
on the diagonal, CR LF lines) and, when the instance has node coordinates,
OUTBASE.xy (node count and range, then one line per node). Distances follow
TSPLIB's definitions (EUC_2D nint, ATT pseudo-Euclidean, GEO great circle).
"""
import math
import sys


def parse(path):
    header, sections = {}, {}
    current = None
    with open(path) as f:
        for raw in f:
            line = raw.strip()
            if not line or line == "EOF":
                continue
            key = line.split(":")[0].strip().upper() if ":" in line else line.upper()
            if ":" in line and key in ("NAME", "TYPE", "COMMENT", "DIMENSION", "EDGE_WEIGHT_TYPE",
                                       "EDGE_WEIGHT_FORMAT", "DISPLAY_DATA_TYPE", "NODE_COORD_TYPE"):
                header[key] = line.split(":", 1)[1].strip()
                current = None
            elif key.endswith("_SECTION"):
                current = key
                sections[current] = []
            elif current is not None:
                sections[current].extend(line.split())
    return header, sections


def geo_radians(v):
    deg = int(v)
    return math.pi * (deg + 5.0 * (v - deg) / 3.0) / 180.0


def distance_function(kind, coords):
    def euc(i, j):
        (xi, yi), (xj, yj) = coords[i], coords[j]
        return int(math.floor(math.hypot(xi - xj, yi - yj) + 0.5))

    def att(i, j):
        (xi, yi), (xj, yj) = coords[i], coords[j]
        r = math.sqrt(((xi - xj) ** 2 + (yi - yj) ** 2) / 10.0)
        t = int(math.floor(r + 0.5))
        return t + 1 if t < r else t

    def geo(i, j):
        lat_i, lon_i = map(geo_radians, coords[i])
        lat_j, lon_j = map(geo_radians, coords[j])
        rrr = 6378.388
        q1 = math.cos(lon_i - lon_j)
        q2 = math.cos(lat_i - lat_j)
        q3 = math.cos(lat_i + lat_j)
        return int(rrr * math.acos(0.5 * ((1.0 + q1) * q2 - (1.0 - q1) * q3)) + 1.0)

    return {"EUC_2D": euc, "ATT": att, "GEO": geo}[kind]


def explicit_matrix(n, fmt, values):
    vals = [int(float(v)) for v in values]
    m = [[0] * n for _ in range(n)]
    it = iter(vals)
    if fmt == "FULL_MATRIX":
        for i in range(n):
            for j in range(n):
                m[i][j] = next(it)
    elif fmt == "LOWER_DIAG_ROW":
        for i in range(n):
            for j in range(i + 1):
                m[i][j] = m[j][i] = next(it)
    elif fmt == "UPPER_ROW":
        for i in range(n):
            for j in range(i + 1, n):
                m[i][j] = m[j][i] = next(it)
    elif fmt == "UPPER_DIAG_ROW":
        for i in range(n):
            for j in range(i, n):
                m[i][j] = m[j][i] = next(it)
    else:
        raise SystemExit(f"unsupported EDGE_WEIGHT_FORMAT {fmt}")
    return m


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    header, sections = parse(sys.argv[1])
    out = sys.argv[2]
    n = int(header["DIMENSION"])
    kind = header.get("EDGE_WEIGHT_TYPE", "").upper()
    coords = None
    if "NODE_COORD_SECTION" in sections:
        v = sections["NODE_COORD_SECTION"]
        coords = [(float(v[3 * k + 1]), float(v[3 * k + 2])) for k in range(n)]
    if kind == "EXPLICIT":
        m = explicit_matrix(n, header["EDGE_WEIGHT_FORMAT"].upper(), sections["EDGE_WEIGHT_SECTION"])
    else:
        dist = distance_function(kind, coords)
        m = [[dist(i, j) for j in range(n)] for i in range(n)]
    for i in range(n):
        m[i][i] = 0  # tours never use the diagonal
    name = f"{header['NAME']}: {header.get('COMMENT', '')}".strip()
    with open(out + ".dis", "w", newline="") as f:
        f.write(name + "\r\n")
        f.write(f"{n}\r\n")
        for row in m:
            f.write(" ".join(str(x) for x in row) + "\r\n")
    if coords is not None:
        if kind == "GEO":  # longitude across, latitude up
            pts = [(lon, lat) for lat, lon in coords]
        else:
            pts = coords
        minx = min(p[0] for p in pts)
        miny = min(p[1] for p in pts)
        span = max(max(p[0] for p in pts) - minx, max(p[1] for p in pts) - miny) or 1.0
        scale = 1000.0 / span if span < 1000 else 1.0
        rng = int(math.ceil(span * scale))
        with open(out + ".xy", "w", newline="") as f:
            f.write(f"{n:5d}{rng:8d}\r\n")
            for x, y in pts:
                f.write(f"{(x - minx) * scale:10.2f} {(y - miny) * scale:10.2f}\r\n")


if __name__ == "__main__":
    main()
