// Record files: the text files that hold every piece of data of the system.
// Records are comma-separated items (strings in double quotes, numbers in
// the general form) ended by CR LF; fixed-length files pad each record with
// blanks to its length.  The data end with code 26, which fills out the last
// block of 128 bytes.  Files are numbered 1 to 20 per program.
//
// An open file is held in memory; what is written reaches the disk when the
// file is closed, through a new file written beside the old one and put in
// its place only when complete.  A failed or interrupted write therefore
// leaves the file on disk as it was.  The disk work itself is the platform
// layer's (platform/files.cc).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "common/values.h"

// Thrown by a read at the end of data of a file whose `on_end_of_file` is
// set: the caller's continuation.
struct EndOfData {
  int file_no;
};

// Creates the file empty and opens it; an old file of that name is replaced
// only when the new one is complete, at its close.  Record length 0 means a
// sequential file.  Cannot create: error "ME".
void file_create(const std::string& name, int record_length, int file_no);
// Creates a work file: one that a program makes, reads back and removes
// before it ends (the sort work files of the ledger sort).  It is created
// empty at once, and its data are written over it at its close without
// being forced to the disk: a run stopped on the way has nothing of the
// books in it, and the next run makes its work files anew.
void file_create_work(const std::string& name, int record_length, int file_no);
// Opens an existing file, positioned at its start.  Missing: error "OE".
void file_open(const std::string& name, int record_length, int file_no);
// Closes the file; one that was written is put on disk.  Cannot be
// written (disk full): error "DW", the file on disk as it was.
void file_close(int file_no);
// Closes the files and puts those that were written on disk as one: after
// a failure or a stop at any moment they are all the old ones or all the
// new ones.  The files must be in one directory.
void file_close_together(std::initializer_list<int> file_nos);
// While one lives, every file closed is put on disk as file_close does
// (its new data forced to the disk before they replace the old), but the
// renames are forced to the disk together, by `finish` or at the end of its
// scope (also when an error ends it).  For files each of which is sound
// in its old or its new version whatever the other is.
class ClosedTogether {
 public:
  ClosedTogether();
  ~ClosedTogether();
  ClosedTogether(const ClosedTogether&) = delete;
  ClosedTogether& operator=(const ClosedTogether&) = delete;
  // Forces the renames; cannot (a failing disk): error "DW" naming `name`.
  void finish(const std::string& name);

 private:
  bool finished_ = false;
};
void file_close_all();
// Forgets every open file without writing it: a fresh start for the state
// reset (nothing of it reaches the disk).
void forget_open_files();
// Closes the file and erases it.
void file_delete(int file_no);
// From now on a read of that open file at its end of data throws EndOfData
// instead of raising "EF".
void on_end_of_file(int file_no);
// For the books of that DOS name ("B:ACME", or "ZQ-" for the run-parameter
// file), while no other program works on them: finishes what a program
// stopped while writing them left (a replacement of several files in force)
// and removes its temporary files.
void tidy_books(const std::string& books);
// Size in units of 1024 bytes, rounded up; 0 when missing or empty.
int file_size(const std::string& name);

// One item of a write statement.  A text item is held as a view of the
// text: an item lives only as long as the statement that it is written in,
// and so does any text made for it there.
using RecordItem = std::variant<std::string_view, Decimal, int>;
struct WriteItem {
  RecordItem value;
  WriteItem(const char* text) : value(std::string_view(text)) {}
  WriteItem(const std::string& text) : value(std::string_view(text)) {}
  WriteItem(std::string_view text) : value(text) {}
  WriteItem(Decimal number) : value(number) {}
  WriteItem(int number) : value(number) {}
};
// Writes the next line of a sequential file.
void write_record(int file_no, std::initializer_list<WriteItem> items);
// Writes the next lines of a sequential file, each one text item: the texts
// of `length` characters one after the other in `texts` (a rest shorter
// than `length` is not written).  The same as a write_record of each.
void write_text_records(int file_no, std::string_view texts, std::size_t length);
// The same with the texts written in place: room for `count` more such
// lines at the end of the file, their quotes and line ends already there;
// the text of line k (from 0), `length` characters, belongs at the place
// returned + k * (length + 4).  Valid until the file is written again or
// closed.
char* text_records_room(int file_no, std::size_t count, std::size_t length);
// Room for `bytes` of data in an open file, so that writing that much does
// not move what is written.
void reserve_data(int file_no, std::size_t bytes);
// Writes the lines written so far to sequential file `from_file_no` to
// sequential file `file_no` as well, as if each had been written there.
void write_same_records(int from_file_no, int file_no);
// Writes record `record_no` (from 1) of a fixed-length file.  Items longer
// than the record allows: error "ER".
// True when the items fit in one record of that length (see above).
bool record_fits(int record_length, std::initializer_list<WriteItem> items);
void write_record(int file_no, int record_no, std::initializer_list<WriteItem> items);

// The value of an integer field's text: an optional sign, then the digits
// up to the first non-digit (none: 0).  `in_range` is false for a value
// beyond -32768 to 32767 (which a read into an integer raises as "OV").
int integer_value(std::string_view text, bool& in_range);

// A std::string_view takes a text field as a view of the file's data
// instead of a copy: it holds until the file is closed or written.
using ReadTarget = std::variant<std::string*, std::string_view*, Decimal*, int*>;
// One read statement on a sequential file: each variable takes the next field.
void read_items(int file_no, std::initializer_list<ReadTarget> targets);
// One read statement on record `record_no` of a fixed-length file.
void read_items(int file_no, int record_no, std::initializer_list<ReadTarget> targets);
// The number of records of a fixed-length file that a read finds: every
// record that starts within the data, the last one perhaps cut short.
int record_count(int file_no);
// The same for the fixed-length file `name` on disk, without opening it:
// the number of records a read finds, and in `last_text` what a read of the
// last one into one text gives ("" when there are none).  A file that is
// missing or cannot be read: error "OE", as at file_open.
int last_record_text(const std::string& name, int record_length, std::string& last_text);
