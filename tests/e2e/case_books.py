"""The books a case starts from, for the generators of case folders.

A generator writes all of a case's starting books into its before/ folder.
`share` then takes out of before/ every file that the shared sets named in
the case's `books` file (tests/e2e/books/<name>/) already give with the same
bytes, so that the case keeps only its own files, as the runner lays them
out: the shared sets first, then before/ over them.  A file the generator
writes with other bytes than its shared set stays in before/ (and shows as
a new file in the case); a file of a shared set that the generator no
longer writes stops it with a message.
"""
import os
import shutil
import sys

E2E = os.path.dirname(os.path.abspath(__file__))


def shared_files(case):
    """{name: path} of the files the case's shared sets give, in order."""
    given = {}
    names = os.path.join(case, "books")
    if not os.path.exists(names):
        return given
    with open(names) as f:
        sets = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    for name in sets:
        folder = os.path.join(E2E, "books", name)
        if not os.path.isdir(folder):
            sys.exit("%s: no shared set of books %s" % (case, name))
        for top, _, files in os.walk(folder):
            for file_name in files:
                path = os.path.join(top, file_name)
                given[os.path.relpath(path, folder)] = path
    return given


def share(cases):
    """Folds the before/ folders of the cases just written into their
    shared sets."""
    for case in sorted(set(cases)):
        before = os.path.join(case, "before")
        for name, path in shared_files(case).items():
            own = os.path.join(before, name)
            if not os.path.exists(own):
                sys.exit("%s: the shared books give %s, which is not written for this case"
                         % (case, name))
            with open(own, "rb") as a, open(path, "rb") as b:
                same = a.read() == b.read()
            if same:
                os.remove(own)
        for top, _, _ in sorted(os.walk(before), reverse=True):
            if not os.listdir(top):
                os.rmdir(top)


def starting_files(case):
    """{name: path} of the books the case starts from, as the runner lays
    them out: the shared sets in order, then the case's own before/."""
    files = shared_files(case)
    before = os.path.join(case, "before")
    for top, _, names in os.walk(before):
        for name in names:
            path = os.path.join(top, name)
            files[os.path.relpath(path, before)] = path
    return files


def lay_out(case, folder):
    """Copies the books the case starts from into the folder."""
    os.makedirs(folder, exist_ok=True)
    for name, path in starting_files(case).items():
        os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
        shutil.copy(path, os.path.join(folder, name))
