// The platform layer's file work: whole files read, new data put in place of
// a file only when complete (a temporary file beside it, forced to the disk,
// renamed over it, then the directory forced too), several files replaced as
// one through a replacement list, and the tidying of a set of books that a
// stopped program left unfinished.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

namespace {

constexpr const char* temporary_mark = ".$ZQ";
// The list of files to be replaced as one: the books' name with this
// extension, in their directory ("ACME.$ZJ" for ACME.ACT and ACME.MRF).
// It is most often an empty file whose name holds the list, after the
// extension: per file "!", its name, "!", the size of its new bytes, "!"
// and their content number (ACME.$ZJ!ACME.ACT!1536!...!ACME.MRF!...).  Such
// a file has no data on the disk, which the file system would have to give
// back when it is removed: on a disk that discards the blocks of a removed
// file at once, that is a wait of its own.  Files whose list does not fit
// in a name get a list file of that name alone, holding the list as text.
constexpr const char* list_extension = "$ZJ";
constexpr char list_name_separator = '!';
constexpr std::size_t longest_name = 255;
constexpr const char* list_header = "ZQ FILES REPLACED AS ONE";
constexpr const char* list_end = "END";

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Starts the disk on writing the file's data, without waiting for it: the
// new files of a replacement then go to the disk together, and the fsync of
// each finds its data written or on the way.  Only a start: the fsync that
// follows is what forces the data to the disk and reports what failed.
// False only for a failure of the disk or a full disk (where the file
// system has no such call, or not for this file, nothing is started).
bool start_write_back(int fd) {
#ifdef SYNC_FILE_RANGE_WRITE
  if (::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) != 0)
    return errno != EIO && errno != ENOSPC && errno != EDQUOT;
#else
  (void)fd;
#endif
  return true;
}

// Writes the bytes as the whole of the file at `path` and forces them to
// the disk.  False when anything fails.
bool write_and_force(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

bool rename_file(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool is_regular(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// True for the name of a temporary file of this system for the books
// `books` (upper-cased name part, such as "ACME"): the books' name, ".", one
// extension without a ".", then ".$ZQ" (ACME.TRF.$ZQ, ACME.$ZJ.$ZQ).
bool is_temporary_of(const std::string& name, const std::string& books) {
  const std::string mark = temporary_mark;
  if (name.size() <= books.size() + 1 + mark.size()) return false;
  if (name.compare(0, books.size(), books) != 0 || name[books.size()] != '.') return false;
  if (name.compare(name.size() - mark.size(), mark.size(), mark) != 0) return false;
  const std::string extension =
      name.substr(books.size() + 1, name.size() - books.size() - 1 - mark.size());
  for (char c : extension) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '.' || c == '/' || (c >= 'a' && c <= 'z') || u < 32 || u == 127) return false;
  }
  return true;
}

// A number that stands for the bytes of a new file in the replacement
// list: the next start renames a temporary file into place only when it
// holds those very bytes.  (Not a defence against anyone forging files:
// it tells a temporary file of the replacement from one that a later,
// unfinished write left under the same name.)
std::uint64_t content_number(const std::string& bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL ^ bytes.size();
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    h = (h ^ word) * 0x100000001b3ULL;
    h ^= h >> 29;
  }
  for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ULL;
  return h;
}

// One file of a replacement list: its name and, in the lists this version
// writes, the size and the content number of its new bytes.  (A list of an
// earlier version names the files only.)
struct ListedFile {
  std::string name;
  bool described = false;
  std::size_t size = 0;
  std::uint64_t number = 0;
};

// What a list says of a file's new bytes: their size and their content
// number, each after `separator`.
std::string description(char separator, const std::string& bytes) {
  char described[48];
  std::snprintf(described, sizeof described, "%c%zu%c%016llx", separator, bytes.size(), separator,
                static_cast<unsigned long long>(content_number(bytes)));
  return described;
}

std::string list_line(const std::string& name, const std::string& bytes) {
  return name + description('\t', bytes) + "\n";
}

// The files of a replacement list, or nothing when it is not complete.
std::vector<ListedFile> listed_files(const std::string& list_path, bool& complete) {
  std::vector<ListedFile> files;
  complete = false;
  std::string text;
  if (!read_file(list_path, text)) return files;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) return files;  // the last line unfinished
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() < 2 || lines.front() != list_header || lines.back() != list_end) return files;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    ListedFile file;
    const std::string& line = lines[i];
    const std::size_t tab = line.find('\t');
    file.name = line.substr(0, tab);
    if (tab != std::string::npos) {
      unsigned long long size = 0, number = 0;
      char rest = 0;
      if (std::sscanf(line.c_str() + tab, "\t%llu\t%llx%c", &size, &number, &rest) != 2) return {};
      file.described = true;
      file.size = static_cast<std::size_t>(size);
      file.number = number;
    }
    const std::string& name = file.name;
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
      return {};
    files.push_back(file);
  }
  complete = true;
  return files;
}

// The name of the books' list written as a text ("ACME.$ZJ"), which also
// begins the name of a list held in its name.
std::string text_list_name(const std::string& books) { return books + "." + list_extension; }

// The books' name of files replaced as one: what their names have in
// common up to its last "."; "" when that is nothing.
std::string books_of(const std::vector<FileData>& files) {
  if (files.empty()) return "";
  std::string books = name_of(files[0].path);
  for (const FileData& f : files) {
    const std::string name = name_of(f.path);
    std::size_t n = 0;
    while (n < books.size() && n < name.size() && books[n] == name[n]) ++n;
    books.resize(n);
  }
  const std::size_t dot = books.rfind('.');
  if (dot == std::string::npos || dot == 0) return "";
  books.resize(dot);
  return books;
}

// The name of the list of these files that holds the list itself (see
// list_extension), for the books `books`; "" when the list does not fit in
// a name (a name with the separator in it, or too long).
std::string list_name(const std::string& books, const std::vector<FileData>& files) {
  std::string name = text_list_name(books);
  for (const FileData& f : files) {
    const std::string file = name_of(f.path);
    if (file.empty() || file.find(list_name_separator) != std::string::npos) return "";
    name += list_name_separator + file + description(list_name_separator, f.bytes);
  }
  return name.size() <= longest_name ? name : "";
}

// True for the name of a list that holds the list itself, of the books
// `books`.
bool is_list_name_of(const std::string& name, const std::string& books) {
  const std::string start = text_list_name(books) + list_name_separator;
  return name.size() > start.size() && name.compare(0, start.size(), start) == 0;
}

// The files of a list held in its name, or nothing (`complete` false) when
// the name is not one that list_name makes.
std::vector<ListedFile> files_named_in(const std::string& name, const std::string& books,
                                       bool& complete) {
  complete = false;
  std::vector<std::string> fields;
  std::size_t start = text_list_name(books).size() + 1;
  for (;;) {
    const std::size_t end = name.find(list_name_separator, start);
    fields.push_back(name.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (fields.size() % 3 != 0) return {};
  std::vector<ListedFile> files;
  for (std::size_t i = 0; i < fields.size(); i += 3) {
    ListedFile file;
    file.name = fields[i];
    const std::string& size = fields[i + 1];
    const std::string& number = fields[i + 2];
    if (file.name.empty() || file.name == "." || file.name == ".." || size.empty() ||
        size.size() > 18 || number.size() != 16)
      return {};
    if (size.find_first_not_of("0123456789") != std::string::npos ||
        number.find_first_not_of("0123456789abcdef") != std::string::npos)
      return {};
    file.described = true;
    file.size = static_cast<std::size_t>(std::stoull(size));
    file.number = std::stoull(number, nullptr, 16);
    files.push_back(file);
  }
  complete = true;
  return files;
}

// True when the file at `path` holds the new bytes the list describes.
bool holds_listed_bytes(const std::string& path, const ListedFile& file) {
  std::string bytes;
  return read_file(path, bytes) && bytes.size() == file.size &&
         content_number(bytes) == file.number;
}

// Forces a file's data to the disk (a file written by a program that was
// stopped before it forced them).
bool force_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

// Finishes the replacement that the list at `list_path` names, or forgets it.
// A list this version writes (name, size and content number of each file, in
// its name or in its text) is written before its files are forced to the disk,
// so that a complete list alone does not tell that the replacement was in
// force: it is finished only when every listed file holds its new bytes, either
// in its temporary file (not renamed yet) or in its place (renamed).  Anything
// else -- a temporary cut short or missing while the old file stands, because
// the program was stopped before it had all its files on the disk; or a list
// whose renames were all done but whose removal did not reach the disk, found
// after later writes to the same files -- renames nothing: the files stand as
// they are, and the list and the temporaries go.  Before the first rename the
// temporaries to be put in place, the list and the directory are forced to the
// disk (the stopped program may not have done so), so that a stop or a power
// cut during the renames finds the same list again with the same bytes.  A list
// of an earlier version names the files only: it was written once its files
// were on the disk, and every temporary it names that is still there is put in
// place.  A list that is not complete was never in force (a list held in its
// name is complete when its name is one that list_name makes: a name reaches
// the disk whole or not at all).  False when the list must stay (a rename
// failed, or forcing to the disk failed); the temporary files then stay too,
// for the next start.
//
// `files` and `complete`: what the list says (listed_files, files_named_in).
bool finish_replacement(const std::string& directory, const std::string& list_path,
                        const std::vector<ListedFile>& files, bool complete) {
  std::vector<std::string> to_rename;
  bool in_force = complete;
  for (const ListedFile& file : files) {
    if (!in_force) break;
    const std::string path = directory + "/" + file.name;
    const std::string temporary = temporary_path(path);
    if (is_regular(temporary) && (!file.described || holds_listed_bytes(temporary, file)))
      to_rename.push_back(path);
    else if (file.described && !holds_listed_bytes(path, file))
      in_force = false;
  }
  if (in_force && !to_rename.empty()) {
    bool ok = true;
    for (const std::string& path : to_rename) ok = force_file(temporary_path(path)) && ok;
    if (!ok || !force_file(list_path) || !force_directory(directory)) return false;
    for (const std::string& path : to_rename) ok = rename_file(temporary_path(path), path) && ok;
    if (!force_directory(directory) || !ok) return false;  // tried again at the next start
  }
  std::remove(list_path.c_str());
  force_directory(directory);
  return true;
}

// For the books of `directory` named `books` (one or more sets, by name):
// finishes or forgets the replacements that a program stopped while
// writing left in force (their lists), and then removes its temporary
// files.  The temporary files of books whose replacement could not be
// finished stay, for the next start.
void tidy_directory(const std::string& directory, const std::vector<std::string>& books) {
  if (books.empty()) return;
  // One look at the directory: the temporary files of each books, its
  // lists held in their names, and whether it has a list written as a text
  // (looked for on its own when the directory cannot be read).
  std::vector<std::vector<std::string>> temporaries(books.size()), named_lists(books.size());
  std::vector<std::string> text_lists;
  for (const std::string& one : books) text_lists.push_back(text_list_name(one));
  std::vector<bool> text_list(books.size(), true);
  if (DIR* dir = ::opendir(directory.c_str())) {
    text_list.assign(books.size(), false);
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      for (std::size_t k = 0; k < books.size(); ++k) {
        if (is_temporary_of(name, books[k]))
          temporaries[k].push_back(name);
        else if (is_list_name_of(name, books[k]))
          named_lists[k].push_back(name);
        else if (name == text_lists[k])
          text_list[k] = true;
      }
    }
    ::closedir(dir);
  }
  bool removed = false;
  for (std::size_t k = 0; k < books.size(); ++k) {
    bool finished = true;
    const std::string list_path = directory + "/" + text_lists[k];
    if (text_list[k] && is_regular(list_path)) {
      bool complete = false;
      const std::vector<ListedFile> files = listed_files(list_path, complete);
      finished = finish_replacement(directory, list_path, files, complete);
    }
    for (const std::string& name : named_lists[k]) {
      const std::string path = directory + "/" + name;
      if (!is_regular(path)) continue;
      bool complete = false;
      const std::vector<ListedFile> files = files_named_in(name, books[k], complete);
      finished = finish_replacement(directory, path, files, complete) && finished;
    }
    if (!finished) continue;
    // (A temporary file that a list put in place is gone by now.)
    for (const std::string& name : temporaries[k]) {
      const std::string path = directory + "/" + name;
      if (is_regular(path) && std::remove(path.c_str()) == 0) removed = true;
    }
  }
  if (removed) force_directory(directory);
}

}  // namespace

bool read_file(const std::string& path, std::string& data) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // The text of a large file (a transaction file, a general ledger's) is
  // the first of a program's large blocks: the tables of a report on it
  // follow.
  if (st.st_size >= off_t{large_block}) expect_large_blocks();
  // Read straight into the text, with room for one byte more than the size
  // the file has now: a file that grows meanwhile is read on to its end.
  data.clear();
  std::size_t have = 0;
  data.resize(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1);
  for (;;) {
    if (have == data.size()) data.resize(2 * data.size());
    ssize_t n = ::read(fd, data.data() + have, data.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      data.clear();
      return false;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  data.resize(have);
  return true;
}

bool read_file_end(const std::string& path, char end_mark, std::size_t unit, std::size_t& data_size,
                   std::string& last_unit) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || unit == 0) {
    ::close(fd);
    return false;
  }
  // The file goes through one block of this size at a time; only the last
  // unit's bytes are kept.
  constexpr std::size_t block = 16384;
  static char buffer[block];
  data_size = 0;
  last_unit.clear();
  std::size_t unit_start = 0;  // where the unit that the data end in starts
  for (;;) {
    ssize_t n = ::read(fd, buffer, block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    std::size_t got = static_cast<std::size_t>(n);
    const void* mark = std::memchr(buffer, end_mark, got);
    const bool ended = mark != nullptr;
    if (ended) got = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer);
    // The bytes of this block from the start of the last unit they reach.
    const std::size_t block_end = data_size + got;
    if (got > 0) {
      const std::size_t last_start = (block_end - 1) / unit * unit;
      if (last_start != unit_start) {
        last_unit.clear();
        unit_start = last_start;
      }
      const std::size_t from = std::max(unit_start, data_size) - data_size;
      last_unit.append(buffer + from, got - from);
    }
    data_size = block_end;
    if (ended) break;
  }
  ::close(fd);
  return true;
}

long long file_bytes(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long long>(st.st_size);
}

std::string temporary_path(const std::string& path) { return path + temporary_mark; }

bool create_temporary(const std::string& path) {
  int fd = ::open(temporary_path(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

void discard_temporary(const std::string& path) { std::remove(temporary_path(path).c_str()); }

bool force_directory(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

namespace {
int deferring = 0;                  // defer_directory_forcing calls not ended
std::vector<std::string> unforced;  // directories with a rename not forced yet
}  // namespace

bool replace_file(const std::string& path, const std::string& bytes) {
  const std::string temporary = temporary_path(path);
  if (!write_and_force(temporary, bytes) || !rename_file(temporary, path)) {
    std::remove(temporary.c_str());
    return false;
  }
  // Without this the rename may not survive a power cut.
  const std::string directory = directory_of(path);
  if (deferring == 0) return force_directory(directory);
  if (std::find(unforced.begin(), unforced.end(), directory) == unforced.end())
    unforced.push_back(directory);
  return true;
}

void defer_directory_forcing() { ++deferring; }

bool force_deferred_directories() {
  if (deferring > 0 && --deferring > 0) return true;
  bool ok = true;
  for (const std::string& directory : unforced) ok = force_directory(directory) && ok;
  unforced.clear();
  return ok;
}

bool write_work_file(const std::string& path, const std::string& bytes) {
  // The file is emptied only when it is not empty already: on ext4 a file
  // cut to nothing and then written has its data sent to the disk at its
  // close (the file system's guard for files rewritten in place), which a
  // work file, removed at the end of the run, does not need.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat status;
  bool ok = ::fstat(fd, &status) == 0 && (status.st_size == 0 || ::ftruncate(fd, 0) == 0) &&
            write_all(fd, bytes);
  return ::close(fd) == 0 && ok;
}

std::string replacement_list(const std::vector<FileData>& files) {
  std::string list = std::string(list_header) + "\n";
  for (const FileData& f : files) list += list_line(name_of(f.path), f.bytes);
  return list + list_end + "\n";
}

bool replace_files(const std::vector<FileData>& files) {
  if (files.empty()) return true;
  if (files.size() == 1) return replace_file(files[0].path, files[0].bytes);
  const std::string directory = directory_of(files[0].path);
  auto give_up = [&files]() {
    for (const FileData& f : files) discard_temporary(f.path);
    return false;
  };
  for (const FileData& f : files)
    if (directory_of(f.path) != directory) return give_up();
  const std::string books = books_of(files);
  if (books.empty()) return give_up();
  // The order, and why each step may come where it does:
  // 1. Every new file is written to its temporary file beside the old one,
  //    and then the list that describes them (per file its name, the size
  //    of its new bytes and their content number), straight under its own
  //    name: an empty file whose name holds the list where it fits there,
  //    so that its removal in step 4 gives no data back to the disk.  Each
  //    is started on its way to the disk as soon as it is written, so that
  //    the disk takes them all at once.
  // 2. Each of them is forced to the disk, the list last, and then the
  //    directory (the names of the temporary files and of the list).  The
  //    first fsync finds all of their data written or on the way, and the
  //    file system puts all of them on the disk in one go; the others then
  //    have little left to wait for.  From here on the replacement is in
  //    force.
  //    The list may be written before its files are on the disk because a
  //    start that finds a list renames nothing unless every file it names
  //    holds exactly its listed bytes, in its temporary file or already in
  //    place, and forces them to the disk before the first rename (see
  //    finish_replacement).  A stop or a power cut before the end of this
  //    step therefore leaves the old files (a list cut short, or a
  //    temporary file without all its bytes) or all the new files complete,
  //    never some of each.
  // 3. The renames, and the directory forced: only now, when every new file
  //    and the list are on the disk, so that a stop or a power cut during
  //    the renames leaves a list that the next start finishes.
  // 4. The list is removed, and its removal is not forced: a list that
  //    comes back after a power cut names files that hold its bytes in
  //    their places (the renames were forced), and a start only removes it;
  //    found after later writes to the same names it renames nothing.
  // A failure before the renames leaves the old files: the list goes first
  // and, once it was written, its removal is forced, so that a replacement
  // reported as failed does not come back after a power cut.
  std::vector<int> written;
  bool all_written = true;
  auto write_one = [&](const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd >= 0) written.push_back(fd);
    all_written = fd >= 0 && write_all(fd, bytes) && start_write_back(fd);
  };
  for (const FileData& f : files) {
    write_one(temporary_path(f.path), f.bytes);
    if (!all_written) break;
  }
  const bool list_begun = all_written;
  // The list held in its name where it fits there (see list_extension),
  // and where the file system takes such a name; else as a text.
  const std::string named = list_name(books, files);
  const std::string text_list_path = directory + "/" + text_list_name(books);
  std::string list_path = text_list_path;
  bool list_in_name = false;
  if (all_written && !named.empty()) {
    list_path = directory + "/" + named;
    const int fd = ::open(list_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd >= 0) {
      written.push_back(fd);
      list_in_name = true;
    } else if (errno == ENAMETOOLONG || errno == EINVAL) {
      list_path = text_list_path;
    } else {
      all_written = false;
    }
  }
  if (all_written && !list_in_name) write_one(list_path, replacement_list(files));
  for (int fd : written) {
    if (all_written && ::fsync(fd) != 0) all_written = false;
    if (::close(fd) != 0) all_written = false;
  }
  if (!all_written || !force_directory(directory)) {
    if (list_begun && std::remove(list_path.c_str()) == 0) force_directory(directory);
    return give_up();
  }
  // 3. The renames.
  bool ok = true;
  for (const FileData& f : files) ok = rename_file(temporary_path(f.path), f.path) && ok;
  ok = force_directory(directory) && ok;
  if (!ok) return false;  // the list stays: the next start finishes the work
  // 4. The list goes.
  std::remove(list_path.c_str());
  return true;
}

bool remove_file(const std::string& path) {
  if (std::remove(path.c_str()) != 0) return false;
  force_directory(directory_of(path));
  return true;
}

void tidy_books(const std::string& books_path) {
  const std::string books = name_of(books_path);
  if (!books.empty()) tidy_directory(directory_of(books_path), {books});
}

void tidy_books(const std::vector<std::string>& books_paths) {
  if (books_paths.empty()) return;
  const std::string directory = directory_of(books_paths.front());
  std::vector<std::string> books;
  for (const std::string& path : books_paths) {
    if (directory_of(path) != directory) {
      tidy_books(path);
      continue;
    }
    if (!name_of(path).empty()) books.push_back(name_of(path));
  }
  tidy_directory(directory, books);
}

std::string replacement_list_name(const std::vector<FileData>& files) {
  const std::string books = books_of(files);
  return books.empty() ? "" : list_name(books, files);
}

}  // namespace platform
