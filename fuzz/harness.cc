// The fuzz harness: a books directory of its own, the keys, the printer and
// the ends of a program turned into an exception the harness catches.
#include "fuzz/harness.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "common/library_state.h"
#include "common/print.h"
#include "common/record_file.h"
#include "platform/platform.h"

// The link replaces `exit` and platform::exec_program by the harness's own
// (--wrap): a program that ends, or runs another program, ends the reader
// and not the fuzzer.
extern "C" [[noreturn]] void __real_exit(int status);
extern "C" [[noreturn]] void __wrap_exit(int status) {
  if (fuzz::in_reader) throw fuzz::ProgramEnded{status};
  __real_exit(status);
}
// The ledger sort forces the disk at its start (a diskette change): not in
// every run of a fuzzer.
extern "C" void __real_sync();
extern "C" void __wrap_sync() {
  if (!fuzz::in_reader) __real_sync();
}
extern "C" bool
__wrap__ZN8platform12exec_programERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(
    const std::string&) {
  throw fuzz::ProgramEnded{0};
}

namespace fuzz {

bool in_reader = false;

namespace {

std::string books_directory;
std::string keys_file;

void start_once() {
  if (!books_directory.empty()) return;
  // In memory when the machine has it: every run writes files.
  std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  pattern += "/zq-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  books_directory = pattern;
  if (chdir(books_directory.c_str()) != 0) std::abort();
  setenv("ZQ_PRINTER", "/dev/null", 1);
  setenv("ZQ_TODAY", "850115", 1);
  // For looking into a finding: ZQ_FUZZ_SCREEN names a screen log.
  const char* screen_log = std::getenv("ZQ_FUZZ_SCREEN");
  if (screen_log)
    setenv("ZQ_SCREEN", screen_log, 1);
  else
    unsetenv("ZQ_SCREEN");
  unsetenv("ZQ_DRIVE_A");
  keys_file = books_directory + ".keys";
  std::atexit([] {
    std::filesystem::remove_all(books_directory);
    std::filesystem::remove(keys_file);
  });
}

// Standard input: the keys, then a few Enter keys and a few times ESC and
// F10, which end any program soon (ZQ-MENU leaves what it does and stops;
// a report program takes them as any key or ends its report).
void put_keys(const std::string& keys) {
  static std::string keys_now;
  static bool first = true;
  if (first || keys != keys_now) {
    std::string all = keys + std::string(32, '\r');
    for (int k = 0; k < 32; ++k)
      all +=
          "\x1b"
          "D\r";
    std::ofstream(keys_file, std::ios::binary | std::ios::trunc) << all;
    int fd = open(keys_file.c_str(), O_RDONLY);
    if (fd < 0 || dup2(fd, 0) < 0) std::abort();
    close(fd);
    keys_now = keys;
    first = false;
  }
  lseek(0, 0, SEEK_SET);
}

}  // namespace

void begin_run(const char* program, const std::string& keys, void (*reset_state)()) {
  start_once();
  close_files();
  for (const auto& entry : std::filesystem::directory_iterator(books_directory))
    std::filesystem::remove_all(entry.path());
  put_keys(keys);
  if (reset_state)
    reset_state();
  else
    reset_library_state();
  set_output(Device::console);
  platform::start(program);
  accounting_drive = "A:";
  accounting_file = "ACME";
  report_date = "";
  run_mode = 0;
  company_name = company_address = company_city = company_state = company_zip = "";
  field_max = 0;
  field_text.clear();
  last_key = 0;
  // Reports go to the printer on continuous forms: no pause between pages.
  report_to_printer = true;
  continuous_forms = 1;
  lines_per_page = 55;
  page_length = 65;
  line_count = 0;
  page_number = 1;
}

std::string run_parameter_record(int mode) {
  std::string record = "\"A:\",\"ACME\",\"JAN 31 85\"," + std::to_string(mode);
  record.resize(252, ' ');
  record += "\r\n";
  record.append(2, '\x1a');
  return record;
}

void put_books() {
  put_book_file("ACME.ACT", "books/acme/ACME.ACT");
  put_book_file("ACME.MRF", "books/acme/ACME.MRF");
  put_book_file("ACME.DEF", "books/acme/ACME.DEF");
  put_book_file("ACME.TRF", "cases/posting/post_two_entries/before/ACME.TRF");
  put_file("ZQ-.DEF", run_parameter_record(1));
}

void put_file(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(books_directory + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void put_file(const std::string& name, const std::string& bytes) {
  put_file(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void put_book_file(const std::string& name, const std::string& from) {
  static std::map<std::string, std::string> read_before;
  auto found = read_before.find(from);
  if (found == read_before.end()) {
    std::ifstream in(std::string(ZQ_FUZZ_E2E_DIR) + "/" + from, std::ios::binary);
    if (!in) std::abort();
    found = read_before.emplace(from, std::string(std::istreambuf_iterator<char>(in), {})).first;
  }
  put_file(name, found->second);
}

std::string file_bytes(const std::string& name) {
  std::ifstream in(books_directory + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void close_files() {
  for (int attempt = 0; attempt <= 20; ++attempt) {
    try {
      file_close_all();
      return;
    } catch (const RunTimeError&) {
      // The file that could not be written is closed; close the rest.
    }
  }
}

}  // namespace fuzz
