// The heap as prepare_memory sets it up, in a process of its own (as in a
// program, nothing large is allocated before it): the blocks of a report's
// size hold what is written to them while others come and go; where the
// kernel gives transparent huge pages, the large blocks that follow the
// read of a large file lie in one, and none is taken before such a read.
// Exit status 0: all well; 1: a fault; 77: the heap is sound, but the huge
// page cannot be looked for here (a sanitizer's allocator, no transparent
// huge pages, or none free in the kernel at the time).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// The heap is laid out for glibc's allocator (2.33 and later) only, not
// for a sanitizer's (as platform/memory.cc decides).
#if defined(__SANITIZE_ADDRESS__)
#define SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define SANITIZED 1
#endif
#endif
#if defined(SANITIZED) || !defined(__GLIBC__)
constexpr bool own_allocator = true;
#else
constexpr bool own_allocator = !__GLIBC_PREREQ(2, 33);
#endif

int faults = 0;

void expect(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "heap_layout: %s\n", what);
  ++faults;
}

// A byte of a pattern that differs from block to block and place to place.
char pattern(std::size_t block, std::size_t at) {
  return static_cast<char>('A' + (block * 7 + at * 13 + at / 4096) % 26);
}

std::string filled(std::size_t block, std::size_t size) {
  std::string text(size, ' ');
  for (std::size_t k = 0; k < size; ++k) text[k] = pattern(block, k);
  return text;
}

bool holds_pattern(const std::string& text, std::size_t block) {
  for (std::size_t k = 0; k < text.size(); ++k)
    if (text[k] != pattern(block, k)) return false;
  return true;
}

// The kernel's count of huge-page faults that fell back to small pages.
long huge_page_fallbacks() {
  std::ifstream in("/proc/vmstat");
  std::string name;
  long value = 0;
  while (in >> name >> value)
    if (name == "thp_fault_fallback") return value;
  return -1;
}

// The kernel's mode of transparent huge pages for this process: "always",
// "madvise", "never", or "" when it has none.  A process can be kept from
// them whatever the mode (prctl PR_SET_THP_DISABLE, inherited from its
// parent).
std::string huge_page_mode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  int enabled = 1;
  while (std::getline(status, line))
    if (std::sscanf(line.c_str(), "THP_enabled: %d", &enabled) == 1 && enabled == 0) return "never";
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(in, modes);
  for (const char* mode : {"always", "madvise", "never"})
    if (modes.find(std::string("[") + mode + "]") != std::string::npos) return mode;
  return "";
}

// The kilobytes of huge pages in the mapping that holds the address, from
// /proc/self/smaps; -1 when no mapping holds it.
long huge_kilobytes_at(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream in("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    unsigned long from = 0, to = 0;
    char dash = 0;
    if (std::sscanf(line.c_str(), "%lx%c%lx", &from, &dash, &to) == 3 && dash == '-') {
      inside = from <= at && at < to;
      continue;
    }
    long kilobytes = 0;
    if (inside && std::sscanf(line.c_str(), "AnonHugePages: %ld kB", &kilobytes) == 1)
      return kilobytes;
  }
  return -1;
}

// A file of the pattern's bytes, as large as the bench's transaction file.
std::string write_large_file(std::size_t block, std::size_t size) {
  char path[] = "/tmp/heap_layout.XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return "";
  const std::string bytes = filled(block, size);
  const bool written = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
  close(fd);
  if (!written) unlink(path);
  return written ? path : "";
}

}  // namespace

int main() {
  const long fallbacks_before = huge_page_fallbacks();
  platform::prepare_memory();
  platform::prepare_memory();  // once only: the second call changes nothing

  // What a program does before it reads a large file, if at all: small
  // blocks only, which take no huge page.
  std::vector<std::string> small;
  for (std::size_t k = 0; k < 2000; ++k) small.push_back(filled(100 + k, 20 + k % 90));
  const long huge_before_read = huge_kilobytes_at(small.back().data());

  // The blocks of a posting run: the transaction file's text, the table of
  // its entries, the printer's area, and small ones among them.
  const std::string path = write_large_file(1, 254848);
  std::string text;
  const bool read = !path.empty() && platform::read_file(path, text);
  if (!path.empty()) unlink(path.c_str());
  expect(read && text.size() == 254848, "the large file was not read");
  std::vector<std::uint64_t> table;
  table.reserve(80000);
  for (std::uint64_t k = 0; k < 30000; ++k) table.push_back(k * 2654435761u);
  std::string printer_area = filled(2, 128 << 10);
  // Some go and others come in their place.
  for (std::size_t k = 0; k < small.size(); k += 2) small[k] = filled(5000 + k, 300);
  std::string copy = text;
  printer_area.clear();
  printer_area.shrink_to_fit();
  std::string later = filled(3, 600 << 10);

  expect(holds_pattern(text, 1) && holds_pattern(copy, 1), "a large text was changed");
  for (std::size_t k = 0; k < small.size(); ++k)
    expect(holds_pattern(small[k], k % 2 == 0 ? 5000 + k : 100 + k), "a small block was changed");
  bool table_sound = table.size() == 30000;
  for (std::uint64_t k = 0; k < table.size(); ++k)
    table_sound = table_sound && table[k] == k * 2654435761u;
  expect(table_sound, "the table was changed");
  expect(holds_pattern(later, 3), "a block allocated after frees was changed");
  if (faults > 0) return 1;

  if (own_allocator) {
    std::puts("heap_layout: sound; the heap is not laid out for this allocator");
    return 77;
  }
  const std::string mode = huge_page_mode();
  if (mode != "always" && mode != "madvise") {
    std::puts("heap_layout: sound; the kernel offers no transparent huge pages here");
    return 77;
  }
  // With "always" the kernel gives huge pages of its own accord.
  if (mode == "madvise") expect(huge_before_read == 0, "a huge page was taken before the read");
  const long huge = huge_kilobytes_at(text.data());
  if (huge < 2048 && huge_page_fallbacks() > fallbacks_before) {
    std::puts("heap_layout: sound; the kernel had no huge page free at the time");
    return 77;
  }
  expect(huge >= 2048, "the large file's text does not lie in a huge page");
  const auto page_of = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p) >> 21; };
  expect(page_of(text.data()) == page_of(table.data()),
         "the text and the table do not lie in the same huge page");
  return faults > 0 ? 1 : 0;
}
