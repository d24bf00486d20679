#!/usr/bin/python3
"""Draws the game's textures: the logo and the loading picture, plain colours, day and night sky, grass, wood, water, a
flower bed, a sign's pattern, polished metal, hearts, buttons, sound icons, the close sign, the loading
bar, the blob shadow, the placement stripes, the billboards' pictures (sun, moon, sparkle, shooting star, paw print,
bubble, a pet's speech bubble), bark, foliage, fruit skin and stone, a lying flower, and the window's icon. Usage:
textures.py OUTPUT_DIR, or textures.py --list to print the names it writes."""

import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import tovubmp  # noqa: E402

BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# One palette for everything, so that the screens look like one game.
SKY_TOP = (96, 170, 240)
SKY_LOW = (200, 232, 255)
GRASS = (112, 190, 78)
GRASS_DARK = (64, 138, 50)
GRASS_LIGHT = (160, 222, 110)
WOOD = (178, 120, 64)
WOOD_DARK = (122, 78, 38)
CRITTER = (250, 160, 62)
CRITTER_DARK = (196, 106, 34)
CREAM = (255, 240, 200)
HEART = (236, 66, 96)
HEART_LIGHT = (255, 170, 186)
BUTTON_TOP = (255, 236, 160)
BUTTON_LOW = (248, 184, 72)
BUTTON_EDGE = (176, 96, 30)
ICON_DISC = (70, 140, 220)
WHITE = (255, 255, 255)
INK = (48, 40, 56)
# Water keeps its red low, so that a pond blended over grass shows both.
WATER_DEEP = (18, 96, 212)
WATER_LIGHT = (36, 168, 246)
PETAL = (255, 250, 236)
PETAL_HEART = (255, 204, 64)
LEAF = (96, 170, 80)
BED = (214, 204, 178)
BARK = (120, 84, 52)
BARK_DARK = (78, 52, 30)
# Foliage and fruit stay pale: the trees' and fruit's colours tint them.
FOLIAGE = (226, 236, 220)
FOLIAGE_DARK = (170, 188, 160)
STONE = (150, 148, 140)
STONE_DARK = (108, 106, 100)
STONE_LIGHT = (186, 184, 176)
NIGHT_TOP = (8, 12, 40)
NIGHT_LOW = (30, 40, 86)


def vertical_gradient(size, top, bottom):
    width, height = size
    image = Image.new("RGBA", size)
    draw = ImageDraw.Draw(image)
    for y in range(height):
        t = y / max(1, height - 1)
        colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        draw.line([(0, y), (width, y)], fill=colour + (255,))
    return image


def plain(colour, side):
    return Image.new("RGBA", (side, side), colour + (255,))


def diagonal_stripes(side=32, period=8):
    """Black and white stripes running corner to corner that tile both ways: where a carried block
    would go."""
    image = Image.new("RGBA", (side, side))
    for y in range(side):
        for x in range(side):
            image.putpixel((x, y), WHITE + (255,) if (x + y) % period < period // 2 else (0, 0, 0, 255))
    return image


def sky():
    image = vertical_gradient((256, 256), SKY_TOP, SKY_LOW)
    clouds = Image.new("L", (256, 256), 0)
    draw = ImageDraw.Draw(clouds)
    rng = random.Random(5)
    for _ in range(9):
        cx, cy = rng.randrange(256), rng.randrange(40, 200)
        for _ in range(5):
            dx, dy, r = rng.randrange(-28, 28), rng.randrange(-8, 8), rng.randrange(12, 24)
            # Drawn three times across the seam so the texture tiles sideways.
            for shift in (-256, 0, 256):
                draw.ellipse([cx + dx - r + shift, cy + dy - r * 0.6, cx + dx + r + shift, cy + dy + r * 0.6], fill=200)
    clouds = clouds.filter(ImageFilter.GaussianBlur(4))
    image.paste(Image.new("RGBA", (256, 256), WHITE + (255,)), (0, 0), clouds)
    return image


def night_sky():
    """Stars of a few sizes on a dark blue that lightens towards the horizon; the stars that
    cross a side edge are drawn on both, so the texture tiles sideways."""
    image = vertical_gradient((256, 256), NIGHT_TOP, NIGHT_LOW)
    draw = ImageDraw.Draw(image)
    rng = random.Random(11)
    for _ in range(140):
        x, y = rng.randrange(256), rng.randrange(8, 230)
        r = rng.choice((0.6, 0.8, 1.0, 1.4))
        shade = rng.randrange(190, 256)
        for shift in (-256, 0, 256):
            draw.ellipse([x - r + shift, y - r, x + r + shift, y + r], fill=(shade, shade, min(255, shade + 20), 255))
    return image


def sky_box_side(sky_picture, ground_far, ground_near):
    """A side of a sky box: the sky above the horizon (the middle row), and below it the ground
    round the zoo, from the far ground at the horizon to the near ground straight down (also the
    colour of the box's floor), so that no view shows a void below the horizon."""
    image = Image.new("RGBA", (256, 256))
    image.paste(sky_picture.resize((256, 128), Image.BOX), (0, 0))
    image.paste(vertical_gradient((256, 128), ground_far, ground_near), (0, 128))
    return image


def wrapped_line(draw, start, end, colour, width, side):
    for sx in (-side, 0, side):
        for sy in (-side, 0, side):
            draw.line([(start[0] + sx, start[1] + sy), (end[0] + sx, end[1] + sy)], fill=colour, width=width)


def grass():
    side = 256
    image = plain(GRASS, side)
    draw = ImageDraw.Draw(image)
    rng = random.Random(11)
    for _ in range(1400):
        x, y = rng.randrange(side), rng.randrange(side)
        length, lean = rng.randrange(5, 12), rng.randrange(-3, 4)
        colour = GRASS_DARK if rng.random() < 0.55 else GRASS_LIGHT
        wrapped_line(draw, (x, y), (x + lean, y - length), colour + (255,), 1, side)
    return image


def wood():
    side = 256
    image = plain(WOOD, side)
    pixels = image.load()
    plank = 64
    for y in range(side):
        row_in_plank = y % plank
        offset = (y // plank) * 37
        for x in range(side):
            grain = math.sin((x + offset) * 2 * math.pi / 64 + row_in_plank * 0.45 + 2.0 * math.sin(x * 2 * math.pi / 128))
            shade = 0.88 + 0.12 * grain
            if row_in_plank < 3 or row_in_plank > plank - 3:
                shade = 0.55
            pixels[x, y] = tuple(min(255, round(c * shade)) for c in WOOD) + (255,)
    draw = ImageDraw.Draw(image)
    rng = random.Random(3)
    for _ in range(6):
        x, y = rng.randrange(side), rng.randrange(8, plank - 8) + plank * rng.randrange(4)
        draw.ellipse([x - 5, y - 3, x + 5, y + 3], fill=WOOD_DARK + (255,))
    return image


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def water():
    """Soft diagonal swells that tile both ways, so that a scrolling pond shows them drift."""
    side = 128
    image = Image.new("RGBA", (side, side))
    pixels = image.load()
    for y in range(side):
        for x in range(side):
            phase = 2 * math.pi * ((x + y) / 64.0 + 0.25 * math.sin(2 * math.pi * y / side))
            swell = 0.5 + 0.5 * math.sin(phase)
            pixels[x, y] = lerp(WATER_DEEP, WATER_LIGHT, swell * swell) + (255,)
    return image


def tiled(side, x, y, paint):
    """Paints at (x, y) and at its copies one side away, so that what crosses an edge comes back
    at the opposite one."""
    for shift_x in (-side, 0, side):
        for shift_y in (-side, 0, side):
            paint(x + shift_x, y + shift_y)


def flower():
    """A bed of pale blossoms among leaves; the bed's pulsing colour tints it."""
    side = 128
    image = plain(BED, side)
    draw = ImageDraw.Draw(image)
    rng = random.Random(7)
    def leaf(cx, cy):
        draw.ellipse([cx - 7, cy - 3, cx + 7, cy + 3], fill=LEAF + (255,))

    def blossom(cx, cy):
        for k in range(5):
            a = 2 * math.pi * k / 5
            px, py = cx + 5 * math.cos(a), cy + 5 * math.sin(a)
            draw.ellipse([px - 4, py - 4, px + 4, py + 4], fill=PETAL + (255,))
        draw.ellipse([cx - 3, cy - 3, cx + 3, cy + 3], fill=PETAL_HEART + (255,))

    for _ in range(60):
        tiled(side, rng.randrange(side), rng.randrange(side), leaf)
    for _ in range(26):
        tiled(side, rng.randrange(side), rng.randrange(side), blossom)
    return image


def bark():
    """Ridges running up the trunk, wavy so that the wrap round it does not show."""
    side = 64
    image = plain(BARK, side)
    pixels = image.load()
    for y in range(side):
        for x in range(side):
            ridge = math.sin((x + 3 * math.sin(y * 2 * math.pi / side)) * 2 * math.pi / 8)
            pixels[x, y] = lerp(BARK_DARK, BARK, 0.5 + 0.5 * ridge) + (255,)
    return image


def foliage():
    """Overlapping leaves, light on a shaded ground, tiling both ways."""
    side = 128
    image = plain(FOLIAGE_DARK, side)
    draw = ImageDraw.Draw(image)
    rng = random.Random(5)
    def leaf(cx, cy):
        draw.ellipse([cx - 9, cy - 4, cx + 9, cy + 4], fill=FOLIAGE + (255,))
        draw.line([(cx - 8, cy), (cx + 8, cy)], fill=FOLIAGE_DARK + (255,), width=1)

    for _ in range(90):
        tiled(side, rng.randrange(side), rng.randrange(side), leaf)
    return image


def fruit_skin():
    """A fruit's skin: white with a bright spot up top and a darker foot."""
    side = 32
    image = Image.new("RGBA", (side, side))
    pixels = image.load()
    for y in range(side):
        for x in range(side):
            shade = 0.75 + 0.25 * (y / (side - 1))
            pixels[x, y] = lerp((0, 0, 0), WHITE, shade) + (255,)
    return image


def stone():
    """Speckled grey stone with a few darker cracks, tiling both ways."""
    side = 64
    image = plain(STONE, side)
    pixels = image.load()
    rng = random.Random(13)
    for y in range(side):
        for x in range(side):
            roll = rng.random()
            if roll < 0.12:
                pixels[x, y] = STONE_DARK + (255,)
            elif roll > 0.9:
                pixels[x, y] = STONE_LIGHT + (255,)
    draw = ImageDraw.Draw(image)
    for _ in range(4):
        x, y = rng.randrange(side), rng.randrange(side)
        wrapped_line(draw, (x, y), (x + rng.randrange(-12, 13), y + rng.randrange(6, 16)), STONE_DARK + (255,), 1, side)
    return image


def sign():
    """A pinwheel centred on the texture's corner, so that a board whose coordinates run from
    -0.5 to 0.5 shows it turning about its middle."""
    def draw_pinwheel(image, s):
        draw = ImageDraw.Draw(image)
        c = 64 * s
        colours = (HEART, CRITTER, BUTTON_TOP, GRASS)
        for k in range(8):
            a0 = 2 * math.pi * k / 8
            a1 = a0 + 2 * math.pi / 8
            tip = (c + 60 * s * math.cos(a1), c + 60 * s * math.sin(a1))
            mid = (c + 30 * s * math.cos(a0), c + 30 * s * math.sin(a0))
            draw.polygon([(c, c), mid, tip], fill=colours[k % 4] + (255,))
        draw.ellipse([c - 8 * s, c - 8 * s, c + 8 * s, c + 8 * s], fill=INK + (255,))
    image = tovubmp.supersampled((128, 128), draw_pinwheel, CREAM + (255,))
    # Rolled by half a side: the pinwheel's middle lands on the corner, where the tiles meet.
    rolled = Image.new("RGBA", image.size)
    for dx in (0, 64):
        for dy in (0, 64):
            rolled.paste(image.crop((dx, dy, dx + 64, dy + 64)), ((dx + 64) % 128, (dy + 64) % 128))
    return rolled


def chrome():
    """Polished metal as a sphere map: a bright sky above a dark ground, with one highlight."""
    side = 64
    image = Image.new("RGBA", (side, side))
    pixels = image.load()
    for y in range(side):
        for x in range(side):
            dx, dy = (x - 31.5) / 31.5, (y - 31.5) / 31.5
            r = min(1.0, math.hypot(dx, dy))
            sky = 0.55 + 0.4 * (1 - r) if dy < 0.1 else 0.3 + 0.2 * (1 - r)
            glint = math.exp(-((dx + 0.35) ** 2 + (dy + 0.4) ** 2) * 30)
            v = min(1.0, sky + glint)
            pixels[x, y] = (round(225 * v), round(230 * v), round(240 * v), 255)
    return image


def heart_shape(draw, box, colour):
    left, top, right, bottom = box
    w, h = right - left, bottom - top
    r = w * 0.27
    draw.ellipse([left + w * 0.5 - 2 * r, top, left + w * 0.5, top + 2 * r], fill=colour)
    draw.ellipse([left + w * 0.5, top, left + w * 0.5 + 2 * r, top + 2 * r], fill=colour)
    draw.polygon([(left + w * 0.5 - 2 * r + r * 0.12, top + r * 1.35), (left + w * 0.5 + 2 * r - r * 0.12, top + r * 1.35),
                  (left + w * 0.5, top + h)], fill=colour)
    # Below the point where the lobes touch and above the point's triangle a small hole was left.
    draw.rectangle([left + w * 0.5 - r * 0.4, top + r, left + w * 0.5 + r * 0.4, top + r * 1.4], fill=colour)


def heart():
    def draw_heart(image, s):
        draw = ImageDraw.Draw(image)
        heart_shape(draw, (4 * s, 8 * s, 60 * s, 58 * s), HEART + (255,))
        draw.ellipse([14 * s, 14 * s, 24 * s, 24 * s], fill=HEART_LIGHT + (255,))
    return tovubmp.supersampled((64, 64), draw_heart, HEART + (0,))


def button():
    def draw_button(image, s):
        draw = ImageDraw.Draw(image)
        face = vertical_gradient((248 * s, 56 * s), BUTTON_TOP, BUTTON_LOW)
        mask = Image.new("L", face.size, 0)
        ImageDraw.Draw(mask).rounded_rectangle([0, 0, face.size[0] - 1, face.size[1] - 1], radius=26 * s, fill=255)
        draw.rounded_rectangle([2 * s, 2 * s, 254 * s, 62 * s], radius=30 * s, fill=BUTTON_EDGE + (255,))
        image.paste(face, (4 * s, 4 * s), mask)
        draw.rounded_rectangle([22 * s, 9 * s, 234 * s, 17 * s], radius=4 * s, fill=(255, 250, 230, 255))
    return tovubmp.supersampled((256, 64), draw_button, BUTTON_EDGE + (0,))


def sound_icon(crossed):
    def draw_icon(image, s):
        draw = ImageDraw.Draw(image)
        draw.ellipse([2 * s, 2 * s, 62 * s, 62 * s], fill=ICON_DISC + (255,))
        draw.rectangle([16 * s, 26 * s, 24 * s, 38 * s], fill=WHITE + (255,))
        draw.polygon([(22 * s, 26 * s), (34 * s, 16 * s), (34 * s, 48 * s), (22 * s, 38 * s)], fill=WHITE + (255,))
        if crossed:
            draw.line([(38 * s, 24 * s), (52 * s, 40 * s)], fill=HEART + (255,), width=5 * s)
            draw.line([(38 * s, 40 * s), (52 * s, 24 * s)], fill=HEART + (255,), width=5 * s)
        else:
            for r in (8, 15):
                draw.arc([(34 - r) * s, (32 - r) * s, (34 + r) * s, (32 + r) * s], -45, 45, fill=WHITE + (255,), width=3 * s)
    return tovubmp.supersampled((64, 64), draw_icon, ICON_DISC + (0,))


def close_icon():
    """The round close sign of the title's exit button, under the round alpha map."""
    def draw_icon(image, s):
        draw = ImageDraw.Draw(image)
        draw.ellipse([2 * s, 2 * s, 62 * s, 62 * s], fill=HEART + (255,))
        draw.ellipse([6 * s, 6 * s, 58 * s, 58 * s], outline=WHITE + (255,), width=3 * s)
        for a, b in (((20, 20), (44, 44)), ((20, 44), (44, 20))):
            draw.line([(a[0] * s, a[1] * s), (b[0] * s, b[1] * s)], fill=WHITE + (255,), width=7 * s)
    return tovubmp.supersampled((64, 64), draw_icon, HEART + (0,))


def load_frame():
    """The loading bar's frame: a dark groove with a light rim, stretched along the bar."""
    def draw_frame(image, s):
        draw = ImageDraw.Draw(image)
        draw.rectangle([0, 0, 256 * s, 32 * s], fill=CREAM + (255,))
        draw.rectangle([3 * s, 3 * s, 252 * s, 28 * s], fill=INK + (255,))
    return tovubmp.supersampled((256, 32), draw_frame, INK + (255,))


def load_fill():
    """The loading bar's fill: warm stripes, lighter at the top, like the buttons."""
    image = vertical_gradient((256, 32), BUTTON_TOP, HEART)
    draw = ImageDraw.Draw(image)
    for x in range(-32, 256, 32):
        draw.polygon([(x, 32), (x + 12, 32), (x + 28, 0), (x + 16, 0)], fill=HEART_LIGHT + (255,))
    return image


def loading_picture():
    """The loading screen's picture: the critter on a round sky card with the game's name, drawn
    like the logo; its alpha map rounds the card off where a screen draws it with one."""
    def draw_picture(image, s):
        size = image.size[0]
        card = vertical_gradient((size, size), SKY_TOP, SKY_LOW)
        card_draw = ImageDraw.Draw(card)
        card_draw.ellipse([-100 * s, 300 * s, 612 * s, 700 * s], fill=GRASS + (255,))
        for x, y in ((110, 150), (402, 150), (80, 420), (432, 430)):
            heart_shape(card_draw, ((x - 16) * s, (y - 16) * s, (x + 16) * s, (y + 16) * s), HEART + (255,))
        critter(card_draw, 256 * s, 250 * s, 120 * s, s)
        mask = Image.new("L", card.size, 0)
        ImageDraw.Draw(mask).ellipse([8 * s, 8 * s, 504 * s, 504 * s], fill=255)
        image.paste(card, (0, 0), mask)
        draw = ImageDraw.Draw(image)
        font = fitted_font("Tovu", 300 * s, 110 * s)
        draw.text((256 * s, 430 * s), "Tovu", font=font, anchor="mm", fill=WHITE + (255,),
                  stroke_width=7 * s, stroke_fill=CRITTER_DARK + (255,))
    return tovubmp.supersampled((512, 512), draw_picture, (0, 0, 0, 0))


def round_alpha():
    def draw_disc(image, s):
        ImageDraw.Draw(image).ellipse([2 * s, 2 * s, 62 * s, 62 * s], fill=WHITE + (255,))
    return tovubmp.supersampled((64, 64), draw_disc, WHITE + (0,))


def shadow():
    image = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    pixels = image.load()
    for y in range(64):
        for x in range(64):
            d = math.hypot(x - 31.5, y - 31.5) / 31.5
            pixels[x, y] = (0, 0, 0, round(170 * max(0.0, 1.0 - d * d)))
    return image


def critter(draw, cx, cy, r, s):
    """The game's mascot: a round, orange critter with ears, big eyes and a smile."""
    for side in (-1, 1):
        ex = cx + side * r * 0.62
        draw.ellipse([ex - r * 0.34, cy - r * 1.12, ex + r * 0.34, cy - r * 0.45], fill=CRITTER_DARK + (255,))
        draw.ellipse([ex - r * 0.2, cy - r * 0.98, ex + r * 0.2, cy - r * 0.55], fill=HEART_LIGHT + (255,))
    draw.ellipse([cx - r, cy - r * 0.9, cx + r, cy + r], fill=CRITTER + (255,), outline=CRITTER_DARK + (255,), width=max(1, round(r * 0.05)))
    draw.ellipse([cx - r * 0.55, cy + r * 0.05, cx + r * 0.55, cy + r * 0.9], fill=CREAM + (255,))
    for side in (-1, 1):
        ex, ey = cx + side * r * 0.36, cy - r * 0.22
        draw.ellipse([ex - r * 0.22, ey - r * 0.26, ex + r * 0.22, ey + r * 0.26], fill=WHITE + (255,))
        draw.ellipse([ex - r * 0.12 + side * r * 0.03, ey - r * 0.12, ex + r * 0.12 + side * r * 0.03, ey + r * 0.16], fill=INK + (255,))
        draw.ellipse([ex - r * 0.05, ey - r * 0.1, ex + r * 0.03, ey - r * 0.02], fill=WHITE + (255,))
        draw.ellipse([cx + side * r * 0.66 - r * 0.12, cy + r * 0.02, cx + side * r * 0.66 + r * 0.12, cy + r * 0.16], fill=HEART_LIGHT + (255,))
    draw.arc([cx - r * 0.22, cy - r * 0.05, cx + r * 0.22, cy + r * 0.25], 20, 160, fill=INK + (255,), width=max(1, round(r * 0.06)))


def pet_count():
    """The play view's pet counter: an orange tag that the count and "Pets" are written on, its left
    third, with the mascot's face on its right, clear of the writing."""
    def draw_face(image, s):
        draw = ImageDraw.Draw(image)
        draw.rounded_rectangle([1 * s, 1 * s, 44 * s, 63 * s], radius=8 * s, fill=CRITTER + (255,),
                               outline=CRITTER_DARK + (255,), width=max(1, round(1.3 * s)))
        critter(draw, 54 * s, 36 * s, 9.5 * s, s)
    return tovubmp.supersampled((64, 64), draw_face, CRITTER + (0,))


def fitted_font(text, max_width, size):
    while True:
        font = ImageFont.truetype(BOLD_FONT, size)
        if font.getlength(text) <= max_width or size <= 8:
            return font
        size -= 2


def logo():
    def draw_logo(image, s):
        size = image.size[0]
        card = vertical_gradient((size, size), SKY_TOP, SKY_LOW)
        card_draw = ImageDraw.Draw(card)
        card_draw.ellipse([-120 * s, 330 * s, 632 * s, 760 * s], fill=GRASS + (255,))
        card_draw.ellipse([392 * s, 250 * s, 462 * s, 320 * s], fill=(255, 226, 110, 255))
        for x, y in ((90, 400), (150, 430), (380, 415), (430, 445)):
            heart_shape(card_draw, ((x - 12) * s, (y - 12) * s, (x + 12) * s, (y + 12) * s), HEART + (255,))
        critter(card_draw, 256 * s, 330 * s, 78 * s, s)
        mask = Image.new("L", card.size, 0)
        ImageDraw.Draw(mask).rounded_rectangle([12 * s, 12 * s, 500 * s, 500 * s], radius=64 * s, fill=255)
        image.paste(card, (0, 0), mask)
        draw = ImageDraw.Draw(image)
        for text, y, height in (("Tovu", 92, 120), ("Critterden", 190, 84)):
            font = fitted_font(text, 440 * s, height * s)
            draw.text((256 * s, y * s), text, font=font, anchor="mm", fill=WHITE + (255,),
                      stroke_width=7 * s, stroke_fill=CRITTER_DARK + (255,))
    return tovubmp.supersampled((512, 512), draw_logo, SKY_TOP + (0,))


def icon(side=128):
    """The desktop icon: the critter alone, `side` pixels square, drawn on 128 and scaled with at
    least four samples a pixel."""
    def draw_icon(image, s):
        critter(ImageDraw.Draw(image), 64 * s, 70 * s, 52 * s, s)
    factor = 4 * -(-side // 128)
    return tovubmp.supersampled((128, 128), draw_icon, CRITTER + (0,), factor, (side, side))


def glow(side, colour, radius, edge):
    """A disc of colour whose alpha falls from 1 at `radius` to 0 at `edge` (fractions of half the side)."""
    image = Image.new("RGBA", (side, side), colour + (0,))
    pixels = image.load()
    half = (side - 1) / 2
    for y in range(side):
        for x in range(side):
            d = math.hypot(x - half, y - half) / half
            alpha = 1.0 if d <= radius else max(0.0, 1.0 - (d - radius) / (edge - radius))
            pixels[x, y] = colour + (round(255 * alpha),)
    return image


def sun():
    image = glow(64, (255, 236, 120), 0.45, 1.0)
    draw = ImageDraw.Draw(image)
    draw.ellipse([18, 18, 45, 45], fill=(255, 250, 200, 255))
    return image


def moon():
    def draw_moon(image, s):
        draw = ImageDraw.Draw(image)
        draw.ellipse([8 * s, 8 * s, 56 * s, 56 * s], fill=(236, 240, 255, 255))
        # The shadowed part of the disc is cut away, leaving a crescent.
        draw.ellipse([22 * s, 2 * s, 66 * s, 50 * s], fill=(236, 240, 255, 0))
    return tovubmp.supersampled((64, 64), draw_moon, (236, 240, 255, 0))


def star_points(cx, cy, outer, inner, points, turn=0.0):
    corners = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + math.pi * i / points
        corners.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return corners


def sparkle():
    def draw_sparkle(image, s):
        ImageDraw.Draw(image).polygon(star_points(16 * s, 16 * s, 15 * s, 3 * s, 4), fill=(255, 255, 230, 255))
    return tovubmp.supersampled((32, 32), draw_sparkle, (255, 255, 230, 0))


def pet_star():
    """The hatching burst's star: gold, brighter towards the middle."""
    image = Image.new("RGBA", (16, 16))
    for y in range(16):
        for x in range(16):
            d = math.hypot(x - 7.5, y - 7.5) / 10.6
            image.putpixel((x, y), (255, int(236 - 60 * d), int(150 - 110 * d), 255))
    return image


def shooting_star():
    def draw_star(image, s):
        draw = ImageDraw.Draw(image)
        for i in range(24):
            t = i / 24
            r = (2 + 5 * t) * s
            x, y = (6 + 34 * t) * s, (58 - 34 * t) * s
            draw.ellipse([x - r, y - r, x + r, y + r], fill=(255, 240, 190, round(40 + 120 * t)))
        draw.polygon(star_points(44 * s, 20 * s, 16 * s, 6 * s, 5), fill=(255, 250, 210, 255))
    return tovubmp.supersampled((64, 64), draw_star, (255, 240, 190, 0))


def paw_print():
    def draw_paw(image, s):
        draw = ImageDraw.Draw(image)
        ink = (96, 64, 40, 255)
        draw.ellipse([9 * s, 15 * s, 23 * s, 28 * s], fill=ink)
        for x, y in ((6, 9), (12, 4), (20, 4), (26, 9)):
            draw.ellipse([(x - 3) * s, (y - 3) * s, (x + 3) * s, (y + 4) * s], fill=ink)
    return tovubmp.supersampled((32, 32), draw_paw, (96, 64, 40, 0))


def floater():
    def draw_bubble(image, s):
        draw = ImageDraw.Draw(image)
        draw.ellipse([2 * s, 2 * s, 30 * s, 30 * s], fill=(200, 236, 255, 90), outline=(230, 250, 255, 220),
                     width=2 * s)
        draw.ellipse([8 * s, 7 * s, 14 * s, 12 * s], fill=(255, 255, 255, 230))
    return tovubmp.supersampled((32, 32), draw_bubble, (200, 236, 255, 0))


def lying_flower():
    """One flower seen from above, five petals round its heart, on nothing."""
    def draw_flower(image, s):
        draw = ImageDraw.Draw(image)
        for k in range(5):
            a = 2 * math.pi * k / 5 - math.pi / 2
            px, py = 16 + 8 * math.cos(a), 16 + 8 * math.sin(a)
            draw.ellipse([(px - 6) * s, (py - 6) * s, (px + 6) * s, (py + 6) * s], fill=(236, 120, 190, 255))
        draw.ellipse([11 * s, 11 * s, 21 * s, 21 * s], fill=(250, 214, 70, 255))
    return tovubmp.supersampled((32, 32), draw_flower, (236, 120, 190, 0))


def speech_bubble():
    """A pet's round speech bubble with a tail at the bottom, a thin dark rim round white."""
    def draw_bubble(image, s):
        draw = ImageDraw.Draw(image)
        rim = (60, 60, 80, 255)
        draw.polygon([(22 * s, 44 * s), (20 * s, 62 * s), (36 * s, 46 * s)], fill=rim)
        draw.ellipse([2 * s, 2 * s, 62 * s, 52 * s], fill=rim)
        draw.ellipse([5 * s, 5 * s, 59 * s, 49 * s], fill=(255, 255, 255, 255))
        draw.polygon([(24 * s, 45 * s), (23 * s, 57 * s), (33 * s, 46 * s)], fill=(255, 255, 255, 255))
    return tovubmp.supersampled((64, 64), draw_bubble, (255, 255, 255, 0))


# name of the colour BMP, name of its alpha BMP (or None), picture
TEXTURES = [
    ("logo5.bmp", "logo5-a.bmp", logo),
    ("vnx1.bmp", "vnx1-a.bmp", loading_picture),
    ("wh8.bmp", None, lambda: plain(WHITE, 8)),
    ("wh64.bmp", None, lambda: plain(WHITE, 64)),
    ("black8.bmp", None, lambda: plain((0, 0, 0), 8)),
    ("orange8.bmp", None, lambda: plain(CRITTER, 8)),
    ("sky5top.bmp", None, sky),
    ("nightsky.bmp", None, night_sky),
    ("skybox-day.bmp", None, lambda: sky_box_side(sky(), (150, 204, 128), GRASS_DARK)),
    ("skybox-night.bmp", None, lambda: sky_box_side(night_sky(), (40, 58, 76), (26, 46, 34))),
    ("grass.bmp", None, grass),
    ("wood.bmp", None, wood),
    ("water.bmp", None, water),
    ("flower.bmp", None, flower),
    ("sign.bmp", None, sign),
    ("chrome.bmp", None, chrome),
    ("heart4.bmp", "heart4_a.bmp", heart),
    ("gui-button-3.bmp", "gui-button-1.bmp", button),
    ("sound.bmp", None, lambda: sound_icon(False)),
    ("no-sound.bmp", None, lambda: sound_icon(True)),
    (None, "gui-round-1-a.bmp", round_alpha),
    ("exit.bmp", None, close_icon),
    ("load-frame.bmp", None, load_frame),
    ("load-fill.bmp", None, load_fill),
    ("shadow.bmp", "shadow_a.bmp", shadow),
    ("diag.bmp", None, diagonal_stripes),
    ("sun.bmp", "sun-a.bmp", sun),
    ("moon.bmp", "moon-a.bmp", moon),
    ("sunsparkle.bmp", "sunsparkle-a.bmp", sparkle),
    ("shstar.bmp", "shstar-a.bmp", shooting_star),
    ("pet-star.bmp", None, pet_star),
    ("pet-trail.bmp", "pet-trail-a.bmp", paw_print),
    ("pet-floater.bmp", "pet-floater-a.bmp", floater),
    ("pet-count.bmp", "pet-count-a.bmp", pet_count),
    ("pet-flower.bmp", "pet-flower-a.bmp", lying_flower),
    ("speech-bubble.bmp", "speech-bubble-a.bmp", speech_bubble),
    ("bark.bmp", None, bark),
    ("leaf.bmp", None, foliage),
    ("fruit.bmp", None, fruit_skin),
    ("stone.bmp", None, stone),
]


# The window's icon, which the window system shows: the desktop icon's critter, alpha included.
WINDOW_ICON = "critterden-icon.bmp"


def outputs():
    return [n for colour, alpha, _ in TEXTURES for n in (colour, alpha) if n] + [WINDOW_ICON]


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: textures.py OUTPUT_DIR | --list")
    if argv[1] == "--list":
        print(";".join(outputs()))
        return
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    for colour, alpha, make in TEXTURES:
        picture = make()
        if colour:
            tovubmp.write_texture(out, colour, picture, alpha)
        else:
            tovubmp.write_bmp(os.path.join(out, alpha), picture.getchannel("A"))
    with open(os.path.join(out, WINDOW_ICON), "wb") as icon_file:
        icon_file.write(tovubmp.bmp_bytes_with_alpha(icon()))


if __name__ == "__main__":
    main(sys.argv)
