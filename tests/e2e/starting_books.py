#!/usr/bin/env python3
"""Lists the books every end-to-end case starts from, as the runner lays
them out: the shared sets named in the case's `books` file (tests/e2e/books/,
in that order), then the case's own before/ folder over them.  One line a
file: case, file name, mode and SHA-256 of its bytes.

    python3 starting_books.py [E2E_DIR] > listing

Two listings, taken before and after the cases' books are rearranged (into
or out of shared sets), must be the same: no case then starts from other
books than before.
"""
import hashlib
import os
import stat
import sys


def lay_out(folder, into):
    for top, dirs, files in os.walk(folder):
        dirs.sort()
        for name in files:
            path = os.path.join(top, name)
            with open(path, "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest()
            mode = "x" if os.stat(path).st_mode & stat.S_IXUSR else "-"
            into[os.path.relpath(path, folder)] = mode + " " + digest


def starting_books(e2e, case):
    books = {}
    names = os.path.join(case, "books")
    if os.path.exists(names):
        with open(names) as f:
            for line in f:
                line = line.strip()
                if line and not line.startswith("#"):
                    shared = os.path.join(e2e, "books", line)
                    if not os.path.isdir(shared):
                        sys.exit("%s: no shared set of books %s" % (case, line))
                    lay_out(shared, books)
    lay_out(os.path.join(case, "before"), books)
    return books


def main():
    e2e = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(__file__))
    cases = os.path.join(e2e, "cases")
    for top, dirs, files in sorted(os.walk(cases)):
        dirs.sort()
        if "keys" not in files:
            continue
        name = os.path.relpath(top, cases)
        books = starting_books(e2e, top)
        if not books:
            print(name, "(empty)")
        for path in sorted(books):
            print(name, path, books[path])


if __name__ == "__main__":
    main()
