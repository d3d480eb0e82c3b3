#!/usr/bin/env python3
"""Writes the seed corpus of a fuzz target: the files of the real books of
the end-to-end cases (tests/e2e, written by the generators there), each
with the first bytes that make the target read it as the file it is.

Usage: make_corpus.py TARGET SOURCE_TREE OUTPUT_DIRECTORY"""
import hashlib
import os
import pathlib
import sys

COMPANY = ('ACME.DEF', 'SHOP.DEF', 'BAD.DEF')
KINDS = {
    'chart': lambda n: n.endswith('.ACT'),
    'master': lambda n: n.endswith('.MRF') or n.endswith('.NMF') or n.startswith('MR'),
    'current': lambda n: n.endswith('.CUR'),
    'transactions': lambda n: n.endswith('.TRF') or n.startswith('TR'),
    'company': lambda n: n in COMPANY,
    'parameters': lambda n: n == 'ZQ-.DEF',
    'work': lambda n: n.startswith('SORT'),
}

# For each target: (prefix bytes, kind of file).
TARGETS = {
    'record_syntax': [(b'\x00\x05', 'chart'), (b'\x00\x06', 'master'), (b'\x03\x00', 'transactions'),
                      (b'\x02\x09', 'parameters'), (b'\x02\x00', 'company'), (b'\x01\x00', 'work')],
    'menu': [(b'\x00', 'chart'), (b'\x01', 'master'), (b'\x02', 'current'), (b'\x03', 'transactions'),
             (b'\x04', 'parameters')],
    'posting': [(b'\x00', 'chart'), (b'\x01', 'master'), (b'\x02', 'transactions'), (b'\x03', 'company'),
                (b'\x04', 'parameters'), (b'\x05', 'chart'), (b'\x06', 'master')],
    'ledger_sort': [(b'\x00', 'chart'), (b'\x01', 'master'), (b'\x02', 'transactions'), (b'\x03', 'company'),
                    (b'\x04', 'parameters'), (b'\x05', 'work'), (b'\x08', 'work')],
    'setup': [(b'\x00', 'parameters'), (b'\x01', 'company'), (b'\x02', 'chart'), (b'\x03', 'master'),
              (b'\x05', 'company'), (b'\x06', 'chart')],
    'statements': [(b'\x00', 'chart'), (b'\x01', 'master'), (b'\x02', 'company'), (b'\x03', 'parameters')],
}

PER_KIND = 12          # files of one kind at most
LARGEST = 64 * 1024    # bytes of one file at most


def books_files(tree):
    """The shared books of the cases, then each case's own before and after."""
    e2e = pathlib.Path(tree, 'tests', 'e2e')
    for path in sorted(e2e.joinpath('books').glob('*/*')):
        if path.is_file():
            yield path
    for path in sorted(e2e.joinpath('cases').glob('*/*/*/*')):
        if path.is_file() and path.parent.name in ('before', 'after'):
            yield path


def main():
    target, tree, output = sys.argv[1:]
    os.makedirs(output, exist_ok=True)
    files = list(books_files(tree))
    for prefix, kind in TARGETS[target]:
        seen = set()
        for path in files:
            if not KINDS[kind](path.name.upper()):
                continue
            data = path.read_bytes()
            if len(data) > LARGEST or data in seen:
                continue
            seen.add(data)
            seed = prefix + data
            name = hashlib.sha1(seed).hexdigest()
            pathlib.Path(output, name).write_bytes(seed)
            if len(seen) >= PER_KIND:
                break


main()
