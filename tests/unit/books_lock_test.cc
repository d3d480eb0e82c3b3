// The lock on the books as the library's reset leaves it, the lock handed
// on from one program to the next, and the platform layer's names of files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/books_lock.h"
#include "common/library_state.h"
#include "platform/platform.h"
#include "test_support.h"

namespace {

using test_support::read_file;
using test_support::TemporaryBooks;
using test_support::write_file;

namespace fs = std::filesystem;

TEST(BooksLock, TheResetGivesUpTheLockHeld) {
  TemporaryBooks books;
  // Both lock calls work from these globals, while take_books_lock is given the books' name
  // directly, so the two ways must meet at the same ACME.LCK.
  accounting_drive = "";
  accounting_file = "ACME";
  start_books_lock();
  hold_books_lock();
  EXPECT_TRUE(fs::exists(books.dir / "ACME.LCK"));
  // Held by this program: a second taker is refused.
  EXPECT_EQ(take_books_lock("ACME"), -1);

  reset_library_state();
  // A descriptor of 0 or more shows that the reset really released the lock, since the same call
  // gave -1 while it was held.
  const int lock = take_books_lock("ACME");
  EXPECT_GE(lock, 0);
  give_back_books_lock(lock);
  // After the reset the program wants no lock until start_books_lock: a
  // look at the books takes none.
  accounting_file = "ACME";
  hold_books_lock();
  // Had hold_books_lock taken the lock here, this would be refused with -1 as above.
  const int again = take_books_lock("ACME");
  EXPECT_GE(again, 0);
  give_back_books_lock(again);
}

TEST(BooksLock, HandedOnOnlyAsAnOpenLockFile) {
  TemporaryBooks books;
  const int lock = platform::take_file_lock((books.dir / "ACME.LCK").string());
  ASSERT_GE(lock, 0);
  EXPECT_TRUE(platform::lock_is_on(lock, (books.dir / "ACME.LCK").string()));
  // The file has to exist, so that the next check fails because the lock is on another file and
  // not because the name is missing.
  write_file(books.dir / "ACME.MRF", "x");
  EXPECT_FALSE(platform::lock_is_on(lock, (books.dir / "ACME.MRF").string()));

  // The descriptor's number travels as decimal text in the environment, so descriptor 5 becomes
  // "5". It means something to the next program only if the descriptor itself stays open across
  // exec.
  platform::hand_on_lock("ZQ_TEST_LOCK", lock);
  EXPECT_EQ(std::string(std::getenv("ZQ_TEST_LOCK")), std::to_string(lock));
  EXPECT_EQ(fcntl(lock, F_GETFD) & FD_CLOEXEC, 0);  // open across exec
  EXPECT_EQ(platform::handed_on_lock("ZQ_TEST_LOCK", ".LCK"), lock);
  EXPECT_NE(fcntl(lock, F_GETFD) & FD_CLOEXEC, 0);  // closed on exec again
  EXPECT_EQ(platform::handed_on_lock("ZQ_TEST_LOCK", ".CLS"), -1);

  const int other = open((books.dir / "ACME.MRF").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  // In turn: an open descriptor on a file that is not a lock file, standard error, a number with a
  // letter after it, no number, and a number far above the descriptors in use here.
  for (const std::string& value : {std::to_string(other), std::string("2"), std::string("12x"),
                                   std::string(""), std::string("99999")}) {
    setenv("ZQ_TEST_LOCK", value.c_str(), 1);
    EXPECT_EQ(platform::handed_on_lock("ZQ_TEST_LOCK", ".LCK"), -1) << value;
  }
  close(other);
  // Handing on -1 removes the variable, so a program started later finds no stale number.
  platform::hand_on_lock("ZQ_TEST_LOCK", -1);
  EXPECT_EQ(std::getenv("ZQ_TEST_LOCK"), nullptr);
  platform::give_up_file_lock(lock);
}

TEST(FileNames, TakenLinkedRenamedListed) {
  TemporaryBooks books;
  const std::string dir = books.dir.string();
  write_file(books.dir / "ACME.MRF", "master");
  fs::create_symlink(books.dir / "NOWHERE", books.dir / "DANGLING");
  EXPECT_TRUE(platform::name_taken(dir + "/ACME.MRF"));
  // The link's target was never created, yet the name itself is in use.
  EXPECT_TRUE(platform::name_taken(dir + "/DANGLING"));
  EXPECT_FALSE(platform::name_taken(dir + "/ACME.TRF"));
  // The status follows the link: there is no file behind it.
  EXPECT_FALSE(platform::file_status(dir + "/DANGLING"));
  const auto status = platform::file_status(dir + "/ACME.MRF");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->bytes, 6);
  EXPECT_GT(status->modified_seconds, 0);

  EXPECT_TRUE(platform::second_name(dir + "/ACME.MRF", dir + "/MR0131.85"));
  // An existing name is refused, not replaced, unlike rename_path below.
  EXPECT_FALSE(platform::second_name(dir + "/ACME.MRF", dir + "/MR0131.85"));
  EXPECT_EQ(read_file(books.dir / "MR0131.85"), "master");
  write_file(books.dir / "ACME.NMF", "new master");
  EXPECT_TRUE(platform::rename_path(dir + "/ACME.NMF", dir + "/ACME.MRF"));
  EXPECT_FALSE(platform::rename_path(dir + "/ACME.NMF", dir + "/ACME.MRF"));
  EXPECT_EQ(read_file(books.dir / "ACME.MRF"), "new master");
  // The rename gave ACME.MRF new contents, but the old master is still reached through its second
  // name.
  EXPECT_EQ(read_file(books.dir / "MR0131.85"), "master");

  auto names = platform::directory_names(dir);
  ASSERT_TRUE(names);
  // Directory order is not fixed, so the names are sorted before they are compared.
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::string>{"ACME.MRF", "DANGLING", "MR0131.85"}));
  EXPECT_FALSE(platform::directory_names(dir + "/NONE"));

  write_file(books.dir / "SORT1.$$$", "work");
  platform::remove_work_file(dir + "/SORT1.$$$");
  EXPECT_FALSE(fs::exists(books.dir / "SORT1.$$$"));
}

}  // namespace
