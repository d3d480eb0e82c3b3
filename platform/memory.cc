// Where the programs' memory comes from.  A run of a report program takes
// well over a megabyte in a few large blocks (the transaction file's text,
// the table of its entries, the printer's area) and touches it within a few
// milliseconds.  Every 4 KB page the kernel hands out costs a fault of about
// 3 us the first time it is touched, and more again when the process ends
// or runs the next program: a posting run spends more on its pages than on
// some of its reports.  One transparent huge page of 2 MB costs one fault
// instead of hundreds, though that one fault (the kernel clears 2 MB) costs
// as much as some 70 small ones: worth it only to a program that goes on to
// touch more than that.
//
// So, first thing in a program, the C library's heap is made to hold the
// large blocks too (they would otherwise each get a mapping of their own,
// page by page).  When the program reads a large file or starts a job of
// large tables (the sign that large blocks follow), the 2 MB of the heap
// that its allocations will use next are marked for a huge page.  The
// heap's part below that 2 MB boundary is taken by one block that is never
// touched and never freed, so that what the program allocates from then on
// lands in the huge page; it costs address space only.  A program that
// reads no large file (the menu's start, the statements) takes no huge
// page.
//
// All of this is a matter of speed only.  Where the C library, the kernel
// or the allocator do not work as expected (another allocator, the
// sanitizers' own, no transparent huge pages, a heap that is not where it
// is expected), each step finds that out and the rest is left undone: the
// memory is then taken as usual, page by page.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/platform.h"

// The layout is made for glibc's allocator (mallinfo2: glibc 2.33 and
// later); the sanitizers bring allocators of their own.
#if defined(__SANITIZE_ADDRESS__)
#define ZQ_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define ZQ_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__GLIBC__)
#if !__GLIBC_PREREQ(2, 33)
#define ZQ_OWN_ALLOCATOR 1
#endif
#else
#define ZQ_OWN_ALLOCATOR 1
#endif

namespace platform {

// (With an allocator of its own there is nothing to set up.)
#if !defined(ZQ_OWN_ALLOCATOR)
namespace {

constexpr std::uintptr_t huge_page = std::uintptr_t{2} << 20;
// A block of this size or more still gets a mapping of its own (and goes
// back to the system when freed).  Above the size of the huge page, so that
// the block that fills the heap up to the huge page comes from the heap too.
constexpr int own_mapping_from = 8 << 20;
// The heap grows by this much beyond what is asked for (address space
// only: a page is taken when it is touched), so that the huge page's 2 MB
// lie inside the heap as soon as they are asked for.
constexpr int growth = 4 << 20;
// Free memory at the heap's top goes back to the system only beyond this
// much, so that the huge page is not given back and split while the
// program runs.
constexpr int kept_free = 8 << 20;

// as_usual: not set up (yet); large_blocks_in_heap: set up by
// prepare_memory, the huge page still to come; settled: the huge page laid
// out, or nothing more to do.
enum class Heap { as_usual, large_blocks_in_heap, settled };
Heap heap = Heap::as_usual;

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// True when no page of the heap's range [from, to) has been touched: only
// then can the kernel make it one huge page.
bool untouched(std::uintptr_t from, std::uintptr_t to) {
  if (from >= to) return true;
  const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  unsigned char in_memory[huge_page / 4096];
  if (page == 0 || (to - from + page - 1) / page > sizeof in_memory ||
      mincore(reinterpret_cast<void*>(from), to - from, in_memory) != 0)
    return false;
  for (std::uintptr_t k = 0; k < (to - from + page - 1) / page; ++k)
    if (in_memory[k] & 1) return false;
  return true;
}

}  // namespace
#endif

void prepare_memory() {
#if !defined(ZQ_OWN_ALLOCATOR)
  if (heap != Heap::as_usual) return;
  const bool set_up = mallopt(M_MMAP_THRESHOLD, own_mapping_from) == 1 &&
                      mallopt(M_TOP_PAD, growth) == 1 && mallopt(M_TRIM_THRESHOLD, kept_free) == 1;
  heap = set_up ? Heap::large_blocks_in_heap : Heap::settled;
#endif
}

void expect_large_blocks() {
#if !defined(ZQ_OWN_ALLOCATOR)
  if (heap != Heap::large_blocks_in_heap) return;
  heap = Heap::settled;
  // The heap's free top: it ends at the program break and holds the
  // allocations that do not fit into a free block inside the heap.
  const std::uintptr_t end = address(sbrk(0));
  const std::uintptr_t top_size = mallinfo2().keepcost;
  if (end == address(reinterpret_cast<void*>(-1)) || top_size == 0 || top_size > end) return;
  const std::uintptr_t top = end - top_size;
  // The huge page starts at the first 2 MB boundary in the top whose 2 MB
  // have not been touched (memory freed into the top has been), with room
  // below it for the block that fills the heap up to it: a block larger than
  // any of the few small ones freed so far, so that it is cut from the top.
  // The heap's free top then starts right below the boundary, its header in
  // the last page before it (a page written before the huge page is asked
  // for, which would otherwise keep it from being one), and the next block
  // the program allocates starts at the boundary.
  std::uintptr_t boundary = (top + (64 << 10) + huge_page - 1) & ~(huge_page - 1);
  while (!untouched(boundary, std::min(end, boundary + huge_page))) {
    boundary += huge_page;
    if (boundary - top > own_mapping_from - huge_page) return;
  }
  constexpr std::uintptr_t header = 2 * sizeof(std::size_t);  // of a block of the heap
  const std::uintptr_t new_top = boundary - header;
  // The size asked for: its block's size less the one word of the header
  // that belongs to it alone.
  void* filler = std::malloc(new_top - top - sizeof(std::size_t));
  if (!filler) return;
  const auto top_now = [] { return address(sbrk(0)) - mallinfo2().keepcost; };
  bool as_planned = address(filler) == top + header && top_now() == new_top;
  // The heap is made to reach past the huge page's end where it does not
  // yet: a block cut from the top at the boundary and reaching past the
  // huge page, freed at once.  Its memory is not touched; the heap's top is
  // back at the boundary.
  if (as_planned && address(sbrk(0)) < boundary + huge_page) {
    void* reach = std::malloc(huge_page + header);
    as_planned = address(reach) == boundary;
    std::free(reach);
    as_planned = as_planned && top_now() == new_top;
  }
  if (!as_planned || address(sbrk(0)) < boundary + huge_page ||
      madvise(reinterpret_cast<void*>(boundary), huge_page, MADV_HUGEPAGE) != 0) {
    // Not the heap this was made for: the block goes back, and the memory
    // is taken page by page.
    std::free(filler);
    return;
  }
  // The filler is never freed: its pages are never touched, and the heap
  // above it is the program's.
#endif
}

}  // namespace platform
