#!/usr/bin/env python3
"""Writes a C++ function that gives every program-wide variable of the named
headers its starting value again: the fuzz targets run a program many times
in one process, and each run must start as a fresh program does.

Usage: state_reset.py OUTPUT FUNCTION HEADER...  (headers relative to the
source tree, as they are included)."""
import re
import sys

declaration = re.compile(
    r'^inline\s+(?!constexpr\b|const\b)([^()=;]+?)\s+(\w+)\s*(\[\d+\])?\s*(?:=\s*([^;]+))?;')


def resets(header_text):
    for line in header_text.splitlines():
        m = declaration.match(line)
        if not m:
            continue
        _, name, array, start = m.groups()
        if array:
            yield f'  for (auto& item : {name}) item = std::remove_reference_t<decltype(item)>{{}};'
        elif start:
            yield f'  {name} = {start.strip()};'
        else:
            yield f'  {name} = decltype({name}){{}};'


def main():
    output, function, root, *headers = sys.argv[1:]
    lines = ['// Written by fuzz/state_reset.py from the program state headers.',
             '#include <type_traits>']
    lines += [f'#include "{h}"' for h in headers]
    lines += ['', f'void {function}() {{']
    for h in headers:
        with open(f'{root}/{h}') as f:
            lines += resets(f.read())
    lines += ['}', '']
    text = '\n'.join(lines)
    try:
        with open(output) as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(output, 'w') as f:
        f.write(text)


main()
