#!/usr/bin/env python3
"""Draws a synthetic cratered lunar surface, lit from the left, as a PGM file.

Usage: draw_moon_picture.py OUT.pgm (then e.g. `convert OUT.pgm -quality 90 moon.jpg`)."""
import math
import random
import sys

WIDTH, HEIGHT = 900, 640


def value_noise(width, height, cell, rng):
    gw, gh = width // cell + 2, height // cell + 2
    grid = [[rng.random() for _ in range(gw)] for _ in range(gh)]
    out = [[0.0] * width for _ in range(height)]
    for y in range(height):
        gy, fy = divmod(y / cell, 1)
        gy = int(gy)
        sy = fy * fy * (3 - 2 * fy)
        for x in range(width):
            gx, fx = divmod(x / cell, 1)
            gx = int(gx)
            sx = fx * fx * (3 - 2 * fx)
            top = grid[gy][gx] * (1 - sx) + grid[gy][gx + 1] * sx
            bottom = grid[gy + 1][gx] * (1 - sx) + grid[gy + 1][gx + 1] * sx
            out[y][x] = top * (1 - sy) + bottom * sy
    return out


def main(path, seed=7):
    rng = random.Random(seed)
    height = [[0.0] * WIDTH for _ in range(HEIGHT)]
    albedo = value_noise(WIDTH, HEIGHT, 90, rng)
    grain = value_noise(WIDTH, HEIGHT, 6, rng)

    craters = []
    for _ in range(55):
        radius = 4 + 60 * rng.random() ** 3
        craters.append((rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT), radius))
    for cx, cy, r in sorted(craters, key=lambda c: -c[2]):
        reach = int(r * 1.6) + 2
        for y in range(max(0, int(cy) - reach), min(HEIGHT, int(cy) + reach)):
            row = height[y]
            for x in range(max(0, int(cx) - reach), min(WIDTH, int(cx) + reach)):
                d = math.hypot(x - cx, y - cy) / r
                if d < 1:
                    h = (d * d - 1) * 0.6
                else:
                    h = 0.0
                h += 0.25 * math.exp(-((d - 1) / 0.2) ** 2)
                row[x] += h * r

    light = (-0.75, -0.25, 0.61)
    pixels = bytearray()
    for y in range(HEIGHT):
        row = height[y]
        below = height[min(y + 1, HEIGHT - 1)]
        above = height[max(y - 1, 0)]
        for x in range(WIDTH):
            dx = (row[min(x + 1, WIDTH - 1)] - row[max(x - 1, 0)]) * 0.5
            dy = (below[x] - above[x]) * 0.5
            norm = math.sqrt(dx * dx + dy * dy + 1)
            lit = max(0.0, (-dx * light[0] - dy * light[1] + light[2]) / norm)
            tone = 0.55 + 0.3 * albedo[y][x] + 0.1 * grain[y][x]
            value = max(0.0, min(1.0, tone * lit * 1.35))
            pixels.append(int(value * 255))

    with open(path, "wb") as out:
        out.write(b"P5\n%d %d\n255\n" % (WIDTH, HEIGHT))
        out.write(pixels)


if __name__ == "__main__":
    main(sys.argv[1])
