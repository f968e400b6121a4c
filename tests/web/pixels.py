"""Pictures read back: the pixels of a PNG (a screenshot, a program's
picture) as web_check decodes them, and those that are not background."""
import collections

from web_check import png_pixels  # noqa: F401  (width, height, grey levels row by row)


def lit_pixels(picture):
    """{(x, y)} of every pixel not of the most common grey level."""
    width, _, grey = picture
    background = collections.Counter(grey).most_common(1)[0][0]
    return {(i % width, i // width) for i, v in enumerate(grey) if v != background}
