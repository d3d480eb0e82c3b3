// The lock on the books.  While a program of the system runs on a set of
// books it holds an advisory lock (flock) on the lock file of those books,
// NAME.LCK in the books' directory beside NAME.MRF.  A second program on the
// same books (a second ZQ-MENU in another window, above all) finds it held
// and is refused with a message; "zq close-period" finds it held and does
// not rename the files under a running program.
//
// The lock is handed on from program to program: run_program leaves the
// lock's descriptor open across the exec and names it in ZQ_BOOKS_LOCK, and
// the next program takes it over at its start, so that between two
// programs of one run there is no moment when the books are free.  The
// descriptor is closed on every other exec (a printer command never gets it).
#pragma once

#include <string>

// Called by start_program: the program holds the lock of the books it
// works on from then on (see hold_books_lock), and takes over the lock that
// the program before it handed on.
void start_books_lock();
// Called whenever the program names a file of the books (accounting_name):
// when these are other books than those whose lock is held, the old lock
// is given up and the lock of these books is taken.  When another program
// holds it, the program shows why on the screen and ends (status 1).
void hold_books_lock();
// Called by run_program just before the next program replaces this one.
void hand_on_books_lock();
// Part of the library's reset: gives up the lock held and the one handed
// on, and the program is no longer one that wants a lock (until
// start_books_lock).
void reset_books_lock();

// For zq: takes the lock of the books named "B:ACME" without waiting.
// Returns the lock (given back by give_back_books_lock, or at exit), -1 when
// another program holds it; -2 when the lock file cannot be made (the books'
// directory is missing or cannot be written).
int take_books_lock(const std::string& books);
void give_back_books_lock(int lock);
// The lock file's name: "B:ACME" -> "B:ACME.LCK".
std::string books_lock_name(const std::string& books);
