#!/usr/bin/env python3
"""Writes vkseed.ini, the bracket seed templates that ship beside the
programs, from the standard seeding rule.

Usage: vkseed.py [output]   (default: client/vkseed.ini of this checkout)

Sections (keys "Total" and "1".."Total", comma lists joined in key order):
  [S]     main side of a bracket of size S = 2..64: the seed number of each
          first-round slot, top to bottom. Every first-round game pairs
          seeds that add up to S + 1, and every later round meets the best
          and the worst seed left, as long as the better seeds win; seed 1
          stands in the top slot and seed 2 in the bottom slot of the
          bracket, and in every other game the better seed takes the top
          slot. For 8: 1,8,4,5,3,6,7,2.
  [SL]    losers side of a bracket of size S = 4..64: the seed of each
          first-round slot of the losers side, which takes the loser of the
          main side's first-round games in order (section [SGN]): the worse
          seed of each of those games. For 8: 8,5,6,7.
  [nGN]   n = 2..64: the numbers of the games of the main-side round that
          starts with n teams, in a bracket of 64 teams (1-32, 33-48, 49-56,
          57-60, 61-62, 63), top to bottom: the order in which their losers
          drop into the losers side.
"""
import os
import sys

SIZES = [2, 4, 8, 16, 32, 64]
NUMBERING_SIZE = 64
PER_KEY = 16


def main_seeds(size):
    """The seed of each first-round slot of a main side of that size."""
    order = [1, 2]
    while len(order) < size:
        n = 2 * len(order)
        slots = []
        for seed in order:
            partner = n + 1 - seed
            slots += [partner, seed] if seed == 2 else [seed, partner]
        order = slots
    return order


def losers_seeds(size):
    """The worse seed of each first-round game of the main side."""
    seeds = main_seeds(size)
    return [max(seeds[i], seeds[i + 1]) for i in range(0, size, 2)]


def game_numbers(teams):
    """The 64-team numbers of the games of the round that starts with that
    many teams."""
    first = NUMBERING_SIZE - teams + 1
    return list(range(first, first + teams // 2))


def section(name, values):
    keys = [values[i:i + PER_KEY] for i in range(0, len(values), PER_KEY)]
    lines = ["[%s]" % name, "Total=%d" % len(keys)]
    lines += ["%d=%s" % (i + 1, ",".join(str(v) for v in key)) for i, key in enumerate(keys)]
    return "\n".join(lines) + "\n"


def text():
    parts = ["; Bracket seed templates, written by tools/vkseed.py from the standard seeding\n"
             "; rule: regenerate with the script rather than edit by hand.\n"]
    for size in SIZES:
        parts.append(section("%d" % size, main_seeds(size)))
        if size >= 4:
            parts.append(section("%dL" % size, losers_seeds(size)))
    for teams in SIZES:
        parts.append(section("%dGN" % teams, game_numbers(teams)))
    return "\n".join(parts)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "client", "vkseed.ini")
    with open(out, "w", newline="\n") as f:
        f.write(text())


if __name__ == "__main__":
    main()
