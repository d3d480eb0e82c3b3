"""Drafting aid: prints chosen frames (by number, from 1) of a screen log,
to be read and checked before they become a case's expected frames.
usage: pick_frames.py SCREEN.LOG N [N ...]"""
import sys

frames = ["=== " + f for f in open(sys.argv[1], encoding="latin-1").read().split("=== ")[1:]]
for n in sys.argv[2:]:
    sys.stdout.write(frames[int(n) - 1])
