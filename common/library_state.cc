// The library's state back to its start values: the variables of
// library_state.h, the report frame's style, and the file-level state of
// the print statements, the record files and the books lock.  The platform
// layer's own state is reset by platform::start.
#include "common/library_state.h"

#include "common/books_lock.h"
#include "common/print.h"
#include "common/record_file.h"
#include "common/report_frame.h"

void reset_library_state() {
  library_state = LibraryState{};
  report_style = ReportStyle{};
  reset_print();
  forget_open_files();
  reset_books_lock();
}
