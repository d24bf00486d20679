"""Writes the engine's texture files: uncompressed 24-bit BMPs, bottom row first, with power-of-two
sides, and alpha maps as grey BMPs of the same size. No time stamp or other varying field is written,
so the same picture always gives the same bytes."""

import struct

from PIL import Image

MAX_SIDE = 4096


def is_power_of_two(n):
    return 0 < n <= MAX_SIDE and n & (n - 1) == 0


def bmp_bytes(image):
    """The BMP file of an RGB (or grey) Pillow image."""
    rgb = image.convert("RGB")
    width, height = rgb.size
    if not (is_power_of_two(width) and is_power_of_two(height)):
        raise ValueError("texture sides must be powers of two up to %d, not %dx%d" % (MAX_SIDE, width, height))
    row_size = (width * 3 + 3) & ~3
    padding = b"\0" * (row_size - width * 3)
    # Pillow's "BGR" raw mode gives each row in file order; rows are stored bottom first.
    raw = rgb.tobytes("raw", "BGR")
    rows = [raw[y * width * 3:(y + 1) * width * 3] + padding for y in range(height - 1, -1, -1)]
    pixels = b"".join(rows)
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return file_header + info_header + pixels


def bmp_bytes_with_alpha(image):
    """The 32-bit BMP file, alpha included, of an RGBA Pillow image (a BITMAPV4 header with its four
    channel masks, bottom row first). For pictures the window system shows, not engine textures."""
    rgba = image.convert("RGBA")
    width, height = rgba.size
    raw = rgba.tobytes("raw", "BGRA")
    pixels = b"".join(raw[y * width * 4:(y + 1) * width * 4] for y in range(height - 1, -1, -1))
    header_size = 14 + 108
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    bitfields = 3
    info_header = struct.pack("<IiiHHIIiiII", 108, width, height, 1, 32, bitfields, len(pixels), 2835, 2835, 0, 0)
    masks = struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    # Colour space "sRGB"; its end points and gamma are then unused.
    colour_space = struct.pack("<I", 0x73524742) + b"\0" * 48
    return file_header + info_header + masks + colour_space + pixels


def write_bmp(path, image):
    with open(path, "wb") as out:
        out.write(bmp_bytes(image))


def write_texture(directory, name, rgba, alpha_name=None):
    """Writes an RGBA image as the colour BMP `name` and, when given, its alpha map `alpha_name`."""
    write_bmp("%s/%s" % (directory, name), rgba.convert("RGB"))
    if alpha_name:
        write_bmp("%s/%s" % (directory, alpha_name), rgba.getchannel("A"))


def supersampled(size, draw, background=(0, 0, 0, 0), factor=4, scaled_to=None):
    """Draws at `factor` times the size with `draw(image, scale)` and scales down, to `scaled_to`
    when given: smooth edges with the plain drawing primitives, and the same pixels on every run. A
    transparent background should carry the colour of the shape's edge, so that the edge does not
    blend towards black."""
    big = Image.new("RGBA", (size[0] * factor, size[1] * factor), background)
    draw(big, factor)
    return big.resize(scaled_to or size, Image.BOX)
