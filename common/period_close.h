// The close of a period: the renames that turn the results of a posting run
// into the books of the next period.  With the books ACME and a period
// ending on 01/31/85:
//   ACME.MRF (the old master file)          -> also MR0131.85
//   ACME.TRF (the posted transaction file)  -> TR0131.85
//   ACME.NMF (the new master file)          -> ACME.MRF, in place of the old
// The old master file gets its second name by a hard link first, and the
// new master file takes the master file's name by one rename, so there is
// always a master file: a program started at any moment never finds the
// books without one.
//
// Before the first step the steps are written to NAME.CLS beside the books
// (the record of a close under way); the record is removed after the last
// one.  A close that was stopped between two steps is finished from the
// record by the next program of the system that takes the books' lock, or
// by the next start of zq, so that the books end up as after the close.
// Each step can tell from the files whether it was done.
#pragma once

#include <string>
#include <vector>

struct CloseStep {
  enum class Kind {
    second_name,  // the file gets a second name (a hard link); done when that name exists
    new_name,     // the file is renamed; done when the new name exists
    take_place,   // the file is renamed over another; done when it no longer exists
  };
  Kind kind;
  std::string from;  // name parts in the books' directory ("ACME.TRF")
  std::string to;
};

// The record of a close under way: "B:ACME" -> "B:ACME.CLS".
std::string close_record_name(const std::string& books);
// True when the record of a close under way exists for the books.
bool close_under_way(const std::string& books);
// Writes the record of the steps (to disk, before anything is renamed).
// An empty text, or what went wrong.
std::string begin_close(const std::string& books, const std::vector<CloseStep>& steps);
// Carries out the steps of the record that are not done yet and removes the
// record.  `done` receives a line for each step carried out now.  An empty
// text, or what went wrong (the record then stays, for the next try).
std::string finish_close(const std::string& books, std::vector<std::string>& done);
