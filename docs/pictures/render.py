#!/usr/bin/env python3
# Renders the art under assets/ into the pictures of this folder: the two stores on the
# ground and climbing (stores.png), every other sprite (sprites.png) and the character set
# (font.png). Needs only Python 3 and ImageMagick's convert, like tools/screenshots.sh.
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
PICS = os.path.join(ROOT, 'assets', 'pics')
FONT = os.path.join(ROOT, 'assets', 'font')
OUT = os.path.join(ROOT, 'docs', 'pictures')

# The display's four colours: black, cyan, magenta, white.
RGB = [(0, 0, 0), (85, 255, 255), (255, 85, 255), (255, 255, 255)]
BACKDROP = (40, 40, 48)  # around the sprites, so that their black shows as part of them
COLOUR = {'.': 0, 'c': 1, 'm': 2, 'w': 3}


def picture(name):
    with open(os.path.join(PICS, name + '.txt')) as f:
        return [[COLOUR[ch] for ch in line.rstrip('\r\n')] for line in f if line.strip()]


class Sheet:
    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, image, x, y):
        # PSET, as the game puts fixed scenery: a climbing ship leaves its lowest row behind.
        for j, row in enumerate(image):
            for i, colour in enumerate(row):
                if 0 <= x + i < self.width and 0 <= y + j < self.height:
                    self.pixels[y + j][x + i] = RGB[colour]

    def box(self, x0, y0, x1, y1, rgb):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.pixels[y][x] = rgb

    def save(self, name, scale):
        ppm = os.path.join(OUT, name + '.ppm')
        with open(ppm, 'wb') as f:
            f.write(b'P6 %d %d 255\n' % (self.width, self.height))
            f.write(bytes(v for row in self.pixels for rgb in row for v in rgb))
        try:
            subprocess.run(['convert', ppm, '-filter', 'point', '-resize', '%d%%' % (100 * scale),
                            os.path.join(OUT, name + '.png')], check=True)
        finally:
            os.remove(ppm)


def stores():
    # On the ground as in the launch scene, then each ship 40 pixels up its climb.
    s1, s2 = picture('store1Picture'), picture('store2Picture')
    sheet = Sheet(2 * 260, 112, RGB[0])
    for left, climb in ((0, 0), (260, 40)):
        for step in range(climb + 1):
            sheet.put(s1, left + 4, 44 - step)
            sheet.put(s2, left + 134, 44 - step)
        sheet.box(left, 107, left + 258, 107, RGB[3])
    sheet.save('stores', 3)


def sprites():
    walk = [picture('buyerWalk%d' % k) for k in range(7)]
    rest = ['rufStallSprite', 'hyamSprite', 'paintCanSprite', 'bannerSprite', 'spotSprite',
            'markerSprite', 'rufSprite', 'pieceImageA', 'pieceImageB', 'conveyorSprite',
            'paintDot']
    sheet = Sheet(300, 108, BACKDROP)
    for k, frame in enumerate(walk):
        sheet.box(4 + 20 * k, 4, 4 + 20 * k + 17, 4 + 26, RGB[0])
        sheet.put(frame, 5 + 20 * k, 5)
    ground = picture('groundLineSprite')
    sheet.box(4, 36, 4 + 106, 38, RGB[0])
    sheet.put(ground, 5, 37)
    x = 4
    for name in rest:
        image = picture(name)
        w, h = len(image[0]), len(image)
        sheet.box(x, 44, x + w + 1, 44 + h + 1, RGB[0])
        sheet.put(image, x + 1, 45)
        x += w + 6
    sheet.save('sprites', 4)


def font():
    glyphs = {}
    for name in sorted(os.listdir(FONT)):
        if not name.endswith('.txt'):
            continue
        with open(os.path.join(FONT, name)) as f:
            lines = [line.rstrip('\r\n') for line in f]
        for i, line in enumerate(lines):
            found = re.match(r'code (\d+)', line)
            if found:
                glyphs[int(found.group(1))] = lines[i + 1:i + 9]
    sheet = Sheet(16 * 9 + 1, 16 * 9 + 1, BACKDROP)
    for code in range(256):
        x0, y0 = 1 + 9 * (code % 16), 1 + 9 * (code // 16)
        rows = glyphs.get(code, ['.' * 8] * 8)
        for y in range(8):
            for x in range(8):
                sheet.pixels[y0 + y][x0 + x] = RGB[3] if rows[y][x] == '#' else RGB[0]
    sheet.save('font', 4)


if __name__ == '__main__':
    for job in sys.argv[1:] or ['stores', 'sprites', 'font']:
        globals()[job]()
