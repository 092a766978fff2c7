#!/usr/bin/python3
"""Reads the watch's bar from a screenshot of its window (xwd -id WINDOW): the window is the
game's 320x264 shape scaled whole, the bar its lowest 24 rows. Prints, in the bar's own 320 x 24
pixels: `ticks=N` the week ticks on the timeline, `left=X` the timeline's first column, and
`keys1=N keys2=N` the lit pixels where company 1's and company 2's last keys are shown (the
six cells at each end of the timeline's rows). Usage: watch_bar_pixels.py SHOT.xwd"""
import struct
import sys

BACK, TRACK, WATCHED, TICK = 0x101018, 0x303040, 0x606078, 0x9090a0
TRACK_TOP, TRACK_ROWS, KEY_CELLS = 2, 9, 6

data = open(sys.argv[1], "rb").read()
fields = struct.unpack(">25I", data[:100])
header_size, width, height = fields[0], fields[4], fields[5]
byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
if bits_per_pixel != 32:
    sys.exit("a %d-bit screenshot: only 32 bits a pixel are read" % bits_per_pixel)
pixels = data[header_size + 12 * ncolors:]
scale = width // 320
bar_top = height - height * 24 // 264


def bar(x, y):
    """The colour of the bar's pixel (x, y), from the middle of its square in the window."""
    wx, wy = x * scale + scale // 2, bar_top + y * scale + scale // 2
    at = wy * bytes_per_line + wx * 4
    (value,) = struct.unpack("<I" if byte_order == 0 else ">I", pixels[at:at + 4])
    return value & 0xFFFFFF


tick_row = TRACK_TOP + TRACK_ROWS - 2
ticks, was_tick = 0, False
for x in range(320):
    is_tick = bar(x, tick_row) == TICK
    ticks += is_tick and not was_tick
    was_tick = is_tick
left = next((x for x in range(320) if bar(x, TRACK_TOP + 1) in (TRACK, WATCHED, TICK)), -1)


def lit(x0):
    return sum(1 for x in range(x0, x0 + KEY_CELLS * 8) for y in range(TRACK_TOP, TRACK_TOP + 8)
               if bar(x, y) not in (BACK, TRACK, WATCHED, TICK))


print("ticks=%d left=%d keys1=%d keys2=%d" % (ticks, left, lit(0), lit(320 - KEY_CELLS * 8)))
