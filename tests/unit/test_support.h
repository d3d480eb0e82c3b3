// Helpers of the library's unit tests: a temporary books directory as the
// current directory, the printer going to a file in it, and keys fed to the
// keyboard from a file on standard input.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/library_state.h"
#include "platform/platform.h"

namespace test_support {

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const std::filesystem::path& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
}

// Runs each test in a fresh temporary directory, from the start values of
// the state (the library's, or a program's and the library's).
struct TemporaryBooks {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::path dir;
  explicit TemporaryBooks(void (*reset_state)() = reset_library_state) {
    reset_state();
    char pattern[] = "/tmp/zq-unit-XXXXXX";
    dir = mkdtemp(pattern);
    std::filesystem::current_path(dir);
    setenv("ZQ_PRINTER", (dir / "PRINTER.OUT").c_str(), 1);
    unsetenv("ZQ_SCREEN");
    platform::start("UNIT");
  }
  ~TemporaryBooks() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
  }
  // The keys typed next, as bytes on standard input.
  void keys(const std::string& bytes) {
    write_file(dir / "KEYS.IN", bytes);
    int fd = open((dir / "KEYS.IN").c_str(), O_RDONLY);
    dup2(fd, 0);
    close(fd);
  }
};

}  // namespace test_support
