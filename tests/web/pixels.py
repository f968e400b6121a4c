"""Pictures read back: a PNG (a screenshot, a program's picture) turned
into its pixels by ImageMagick, and the pixels that are not background."""
import collections
import subprocess

Picture = collections.namedtuple("Picture", "width height rgb")


def png_pixels(png):
    ppm = subprocess.run(["convert", "png:-", "-depth", "8", "ppm:-"], input=png, capture_output=True,
                         check=True, timeout=60).stdout
    magic, width, height, _, rgb = ppm.split(maxsplit=4)
    assert magic == b"P6"
    return Picture(int(width), int(height), rgb)


def colour(picture, x, y):
    i = 3 * (y * picture.width + x)
    return picture.rgb[i:i + 3]


def lit_pixels(picture):
    """{(x, y)} of every pixel not of the most common colour."""
    counts = collections.Counter(picture.rgb[i:i + 3] for i in range(0, len(picture.rgb), 3))
    background = counts.most_common(1)[0][0]
    return {(i // 3 % picture.width, i // 3 // picture.width)
            for i in range(0, len(picture.rgb), 3) if picture.rgb[i:i + 3] != background}
