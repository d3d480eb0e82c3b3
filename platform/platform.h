// The platform layer: how the system meets Linux.  It stands in for the PC
// and DOS services the programs were written for: the 80 x 25 text screen,
// the keyboard with its scan codes, drive letters and 8.3 file names, the
// printer on the list device, the system date and running one program file
// from another.  Everything above this layer is the system's own logic.
//
// Two ways of running:
// - interactive, when standard input and output are a terminal: the
//   in-memory screen is shown through ncurses and keys come from it;
// - scripted, otherwise: every byte of standard input is one key, and the
//   screen can be logged frame by frame to the file named by ZQ_SCREEN.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;

// Starts the layer for the program of that name ("ZQ-MENU", ...).
void start(const std::string& program_name);
// Sets up the heap so that the large blocks a program allocates cost few
// page faults: once large blocks are expected (expect_large_blocks), they
// come from a huge page (memory.cc).  First thing in a program, before anything large is
// allocated; once only.  A matter of speed: where the C library or the
// kernel do not cooperate, nothing changes.
void prepare_memory();
// Large blocks follow (read_file calls it for a file of `large_block`
// bytes or more; a program for the large tables of a job): from here on
// the heap set up by prepare_memory gives them from a huge page.  Once in a
// program; nothing without prepare_memory.
inline constexpr std::size_t large_block = 128 << 10;
void expect_large_blocks();

// ---- The in-memory screen (the video services) ----
struct Cell {
  char character = ' ';
  std::uint8_t attribute = 7;
};
Cell cell_at(int row, int column);
void set_cursor(int row, int column);  // clamped to the screen
int cursor_row();
int cursor_column();
// Blanks the window (top, left)-(bottom, right) with the attribute when
// `lines` is 0, else scrolls it up by `lines` rows (down when negative),
// blanking the rows that come free.
void scroll_window(int lines, int top, int left, int bottom, int right, std::uint8_t attribute);
// Writes the character `count` times from the cursor with the attribute;
// the cursor does not move.
void write_cells(char character, std::uint8_t attribute, int count);
// Console printing at the cursor: a character (the bell sounds and takes no
// cell), or a line end (column 0 of the next row, scrolling on row 24).
void console_put(char character);
void console_line_end();
// The screen as text: 25 rows, trailing blanks removed, each ended by "\n".
std::string screen_text();

// ---- The keyboard ----
// Waits for one key and returns its code (F1 = 0x3B, Enter = 13, ...).
// In a scripted run whose keys have run out the program ends with status 3.
int wait_key();
// Looks for a key without waiting: true when one is waiting.  The key is
// left for the next `wait_key`.  A report looks after every line; in a
// scripted run the answer stays "no" until a byte of standard input is
// taken, and is then given without a call.
namespace detail {
inline bool no_key_ahead = false;  // set by look_for_key, cleared when a byte is taken
bool look_for_key();
}  // namespace detail
inline bool key_waiting() { return !detail::no_key_ahead && detail::look_for_key(); }

// ---- Drives and file names ----
// The path of a DOS file name "X:NAME.EXT" or "NAME.EXT": the drive's
// directory (ZQ_DRIVE_X, else the current directory) and the upper-cased
// name part.  No path for a name part that is empty, "." or "..", or holds
// "/", "\" or a control character.
std::optional<std::string> file_path(const std::string& dos_name);
// Flushes what is written; there are no diskettes to change.
void disk_reset();

// ---- Files (paths as given by file_path) ----
// The whole file; false when it is missing or cannot be read.
bool read_file(const std::string& path, std::string& data);
// The end of a file's data without holding the whole file: the number of
// bytes before the first `end_mark` (all of them when there is none), and
// the bytes of the last `unit` they end in (the bytes from the last multiple
// of `unit` below that number; "" for no data).  False when the file is
// missing or cannot be read.
bool read_file_end(const std::string& path, char end_mark, std::size_t unit, std::size_t& data_size,
                   std::string& last_unit);
// Size in bytes of a regular file; -1 when missing or not a regular file.
long long file_bytes(const std::string& path);
// The temporary file beside a file, in which its new data are written:
// the path with ".$ZQ" appended.
std::string temporary_path(const std::string& path);
// Creates the temporary file beside `path` empty (the proof that the file
// can be created); false when it cannot be.
bool create_temporary(const std::string& path);
void discard_temporary(const std::string& path);
// Forces a directory's entries (a rename, a new or removed file) to disk.
bool force_directory(const std::string& directory);
// Puts the bytes in place of the file: written to its temporary file,
// forced to disk, renamed over the file, the directory forced.  The file
// is always either the old one or the complete new one.  False on failure
// (a full disk, a file-size limit), the old file left as it was.
bool replace_file(const std::string& path, const std::string& bytes);
// From `defer_directory_forcing` to `force_deferred_directories`,
// replace_file forces each new file to the disk before its rename as
// always, but leaves the forcing of the directory after the rename to the
// second call: one fsync of each directory for all the files replaced in
// between.  Only for files each of which is sound in its old or its new
// version whatever the others are, since their renames may then reach the
// disk in any order.  Calls may nest; the outermost does the forcing.
// False when a directory could not be forced.
void defer_directory_forcing();
bool force_deferred_directories();
// Writes the bytes as the whole file, in place and not forced to disk: for
// a program's work files only, never for a file of the books.
bool write_work_file(const std::string& path, const std::string& bytes);
struct FileData {
  std::string path;
  std::string bytes;
};
// Replaces files of one set of books (one directory, names "ACME.xxx") as
// one: after a failure or a stop at any point they are all the old ones
// or, once `tidy_books` has finished the work at the next start on these
// books, all the new ones.  False when the replacement failed before it was
// in force (every old file as it was).
bool replace_files(const std::vector<FileData>& files);
// The replacement list that puts such a replacement in force: a header, a
// line per file (its name, the size of its new bytes and a number standing
// for them, tab-separated) and an end line.
std::string replacement_list(const std::vector<FileData>& files);
// The name of the list of such a replacement when the list is held in its
// name (an empty file, "ACME.$ZJ!ACME.ACT!SIZE!NUMBER!ACME.MRF!...", as
// replace_files writes it when the name is not too long and no file's name
// holds a "!"); "" when it is written as a text under the name "ACME.$ZJ".
std::string replacement_list_name(const std::vector<FileData>& files);
// Removes a file; false when there was none to remove.
bool remove_file(const std::string& path);
// Removes a program's work file, without forcing the directory: never for
// a file of the books.
void remove_work_file(const std::string& path);
// For the books at `books_path` (directory and upper-cased name, such as
// "/home/anna/books/ACME"), while no other program works on them: finishes
// a replacement of several files that a stopped program had put in force,
// then removes the temporary files that a stopped program left behind
// (ACME.xxx.$ZQ; no other file is touched).
void tidy_books(const std::string& books_path);
// The same for several sets of books, most often of one directory, whose
// temporary files are then found with one look at it.
void tidy_books(const std::vector<std::string>& books_paths);

// ---- Names of files and their status (paths as given by file_path) ----
// True when the name is taken in its directory, by a file of any kind (also
// a symbolic link that leads nowhere).
bool name_taken(const std::string& path);
// Gives the file at `from` the second name `to` (a hard link); false on
// failure, with errno telling why.
bool second_name(const std::string& from, const std::string& to);
// Renames the file at `from` to `to`, in place of any file of that name;
// false on failure, with errno telling why.
bool rename_path(const std::string& from, const std::string& to);
struct FileStatus {
  long long bytes = 0;
  long long modified_seconds = 0;  // when it was last changed: seconds since 1970
  long modified_nanoseconds = 0;   // and the nanoseconds of that second
};
// The file at `path` (a link followed), of any kind; nothing when there is none.
std::optional<FileStatus> file_status(const std::string& path);
// The names in a directory ("." and ".." left out), in no order; nothing
// when it cannot be read.
std::optional<std::vector<std::string>> directory_names(const std::string& directory);

// ---- Locks on files ----
// Takes the lock on the file at `path` (made when missing) without waiting.
// The lock (a descriptor, closed on exec), -1 when another process holds
// it, -2 when the file cannot be made or locked.
int take_file_lock(const std::string& path);
// Gives the lock up; nothing for a negative one.
void give_up_file_lock(int lock);
// True when the lock is held on the file at `path`.
bool lock_is_on(int lock, const std::string& path);
// The lock that the program before this one handed on (hand_on_lock) under
// the environment variable, when it is open on a file whose name ends in
// `ending`; -1 otherwise.  It is closed on exec again, until handed on.
int handed_on_lock(const std::string& variable, const std::string& ending);
// Keeps the lock open across the next exec_program and names it in the
// environment variable; a negative lock removes the variable.
void hand_on_lock(const std::string& variable, int lock);

// ---- The printer ----
// Appends bytes to the printer (ZQ_PRINTER, a file or "|command";
// PRINTER.TXT in the current directory when unset).
void printer_write(std::string_view bytes);
// The same in two steps, for text built in place (a print statement): room
// for at least `n` bytes right after what the printer has been given, valid
// until the next call to the printer; then printer_take(k) gives the printer
// the first k bytes of that room, as printer_write would.  A later
// printer_room keeps what is written in the room.
char* printer_room(std::size_t n);
void printer_take(std::size_t n);

// What the printer gathers (kept by the printer itself; here so that the
// usual room and take cost no call): its area, the area's size, the bytes
// gathered, and whether the printer is open and sound.  Whole blocks are
// handed on as soon as they are gathered.
struct PrinterGathering {
  char* area;
  std::size_t size;
  std::size_t gathered;
  bool open_and_sound;
};
extern PrinterGathering printer_gathering;
// 128 KB: each write to a file costs some microseconds of its own besides
// its bytes (a 1 MB report in 64 KB blocks ~0.44 ms here, in 128 KB ~0.39).
inline constexpr std::size_t printer_block = 1 << 17;
char* printer_room_slowly(std::size_t n);
void printer_take_slowly(std::size_t n);

inline char* printer_room(std::size_t n) {
  PrinterGathering& g = printer_gathering;
  if (g.size - g.gathered < n) [[unlikely]]
    return printer_room_slowly(n);
  return g.area + g.gathered;
}

inline void printer_take(std::size_t n) {
  PrinterGathering& g = printer_gathering;
  if (g.open_and_sound && g.gathered + n < printer_block) [[likely]] {
    g.gathered += n;
    return;
  }
  if (n > 0) printer_take_slowly(n);
}

// ---- Date ----
// The system date as YYMMDD, or ZQ_TODAY when that is set.
std::string today();

// ---- Ending and running programs ----
// Ends the program: the screen is logged once more and stays readable in
// the terminal.  Status 0 for an orderly stop, 1 after an error message.
[[noreturn]] void exit_program(int status);
// A line that exit_program writes to standard error ("ZQ-MENU: " before
// it), after the terminal is restored; the last one left counts.
void leave_message(const std::string& line);
// Replaces this program by the program file of that name in the directory
// of the running executable ("ZQ-MENU.EXE" runs ZQ-MENU).  Returns false
// when the file is missing or cannot be run.
bool exec_program(const std::string& program_file);

}  // namespace platform
