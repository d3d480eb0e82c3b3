"""Shared by the zq tests: running a program, running zq and holding what
it says against what it must say, and the failures found on the way."""

import os
import subprocess
import sys

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def run(command, cwd, stdin=None, env=None):
    """The exit status, standard output and standard error of the command."""
    done = subprocess.run(command, cwd=cwd, input=stdin, capture_output=True,
                          env=dict(os.environ, **(env or {})))
    return done.returncode, done.stdout.decode("latin-1"), done.stderr.decode("latin-1")


def zq(bin_dir, folder, *arguments, env=None):
    return run([os.path.join(bin_dir, "zq")] + list(arguments), folder, env=env)


def expect_zq(what, bin_dir, folder, arguments, status, out_start="", out_text="", err_texts=(),
              quiet=False, env=None):
    """Runs zq with the arguments in the folder.  True when it ends with the
    status, its standard output starts with `out_start` and holds
    `out_text`, its standard error holds every text of `err_texts` (and is
    empty when `quiet`), and a refusal of its usage (status 2) writes nothing
    on standard output; else a failure named `what`."""
    code, out, err = zq(bin_dir, folder, *arguments, env=env)
    if isinstance(err_texts, str):
        err_texts = (err_texts,)
    ok = (code == status and out.startswith(out_start) and out_text in out and
          all(t in err for t in err_texts) and not (quiet and err) and not (status == 2 and out))
    if not ok:
        fail("%s: status %d (not %d), out %r, err %r" % (what, code, status, out[:200], err[:300]))
    return ok


def finish():
    """Ends the test by its failures."""
    if failures:
        sys.exit("%d failures" % len(failures))
