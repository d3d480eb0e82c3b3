// Files on disk as a stopped program leaves them: a created file replaces
// the old one only when complete, files replaced as one are all old or all
// new, and the next start finishes or clears what a stopped program left.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "common/fatal.h"
#include "common/record_file.h"
#include "platform/platform.h"
#include "test_support.h"

namespace {

using test_support::read_file;
using test_support::TemporaryBooks;
using test_support::write_file;

namespace fs = std::filesystem;

std::string padded(std::string data) {
  data.append(128 - data.size() % 128, '\x1a');
  return data;
}

// Nothing is left in the books' directory but the chart, the master file,
// the printout and the files `also` names.
void expect_only_books_left(const fs::path& dir,
                            std::initializer_list<std::string_view> also = {}) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename();
    const bool kept = name == "ACME.ACT" || name == "ACME.MRF" || name == "PRINTER.OUT" ||
                      std::find(also.begin(), also.end(), name) != also.end();
    EXPECT_TRUE(kept) << name << " left behind";
  }
}

TEST(DiskFiles, ACreatedFileReplacesTheOldOneOnlyWhenComplete) {
  TemporaryBooks books;
  const std::string old = padded("\"101 \",5\r\n");
  write_file(books.dir / "ACME.CUR", old);
  file_create("ACME.CUR", 0, 1);
  write_record(1, {"101 ", Decimal(7)});
  // Until the close the old file is whole on disk.
  EXPECT_EQ(read_file(books.dir / "ACME.CUR"), old);
  EXPECT_EQ(file_size("ACME.CUR"), 1);
  file_close(1);
  EXPECT_EQ(read_file(books.dir / "ACME.CUR"), padded("\"101 \",7\r\n"));
  EXPECT_FALSE(fs::exists(books.dir / "ACME.CUR.$ZQ"));

  // Created and closed unwritten: the file is then empty (and counts as
  // missing); created and deleted: neither it nor its new data remain.
  file_create("ACME.CUR", 0, 1);
  file_close(1);
  EXPECT_TRUE(fs::exists(books.dir / "ACME.CUR"));
  EXPECT_EQ(file_size("ACME.CUR"), 0);
  write_file(books.dir / "ACME.CUR", old);
  file_create("ACME.CUR", 0, 1);
  file_delete(1);
  EXPECT_FALSE(fs::exists(books.dir / "ACME.CUR"));
  EXPECT_FALSE(fs::exists(books.dir / "ACME.CUR.$ZQ"));
}

// A work file written again holds exactly the new bytes, whether it was
// missing, empty, longer or shorter before; the bytes "" empty it.
TEST(DiskFiles, AWorkFileHoldsWhatWasWrittenLast) {
  TemporaryBooks books;
  const std::string path = (books.dir / "SORT1.$$$").string();
  for (const std::string& bytes : {std::string("ABCDEFGHIJ"), std::string("XY"), std::string(),
                                   std::string(), std::string(5000, 'L'), std::string("Z")}) {
    ASSERT_TRUE(platform::write_work_file(path, bytes));
    EXPECT_EQ(read_file(books.dir / "SORT1.$$$"), bytes) << bytes.size() << " bytes";
  }
  fs::remove(path);
  ASSERT_TRUE(platform::write_work_file(path, "new"));
  EXPECT_EQ(read_file(books.dir / "SORT1.$$$"), "new");
}

TEST(DiskFiles, FilesClosedTogetherAreReplacedAsOne) {
  TemporaryBooks books;
  write_file(books.dir / "ACME.ACT", "old chart");
  write_file(books.dir / "ACME.MRF", "old master");
  file_open("ACME.ACT", 0, 1);
  file_create("ACME.MRF", 0, 2);
  write_record(1, {0});
  write_record(2, {"100 ", Decimal(1)});
  file_close_together({1, 2});
  EXPECT_EQ(read_file(books.dir / "ACME.ACT"), padded("0\r\n"));
  EXPECT_EQ(read_file(books.dir / "ACME.MRF"), padded("\"100 \",1\r\n"));
  expect_only_books_left(books.dir);
}

// A program stopped after the replacement list was in force, before the
// renames: the next start on the books puts every listed file in place.
// One stopped while the list was still being written: the old files stay.
TEST(DiskFiles, TheNextStartFinishesOrForgetsAReplacementOfSeveralFiles) {
  TemporaryBooks books;
  write_file(books.dir / "ACME.ACT", "old chart");
  write_file(books.dir / "ACME.MRF", "old master");
  write_file(books.dir / "ACME.ACT.$ZQ", "new chart");
  write_file(books.dir / "ACME.MRF.$ZQ", "new master");
  write_file(books.dir / "ACME.$ZJ", "ZQ FILES REPLACED AS ONE\nACME.ACT\nACME.MRF\nEND\n");
  tidy_books("ACME");
  EXPECT_EQ(read_file(books.dir / "ACME.ACT"), "new chart");
  EXPECT_EQ(read_file(books.dir / "ACME.MRF"), "new master");
  EXPECT_FALSE(fs::exists(books.dir / "ACME.$ZJ"));
  EXPECT_FALSE(fs::exists(books.dir / "ACME.ACT.$ZQ"));

  // Stopped after the first rename: the second one is done.
  write_file(books.dir / "ACME.MRF.$ZQ", "newer master");
  write_file(books.dir / "ACME.$ZJ", "ZQ FILES REPLACED AS ONE\nACME.ACT\nACME.MRF\nEND\n");
  tidy_books("ACME");
  EXPECT_EQ(read_file(books.dir / "ACME.ACT"), "new chart");
  EXPECT_EQ(read_file(books.dir / "ACME.MRF"), "newer master");

  // A list without its end was never in force.
  write_file(books.dir / "ACME.ACT.$ZQ", "unused chart");
  write_file(books.dir / "ACME.MRF.$ZQ", "unused master");
  write_file(books.dir / "ACME.$ZJ.$ZQ", "ZQ FILES REPLACED AS ONE\nACME.ACT\n");
  tidy_books("ACME");
  EXPECT_EQ(read_file(books.dir / "ACME.ACT"), "new chart");
  EXPECT_EQ(read_file(books.dir / "ACME.MRF"), "newer master");
  expect_only_books_left(books.dir);
}

TEST(DiskFiles, OnlyTheTemporaryFilesOfTheBooksAreRemoved) {
  TemporaryBooks books;
  fs::create_directory(books.dir / "b");
  setenv("ZQ_DRIVE_B", (books.dir / "b").c_str(), 1);
  for (const char* name :
       {"b/ACME.TRF.$ZQ", "b/ACME.NMF.$ZQ", "b/ACME.$ZJ.$ZQ", "b/OTHER.CUR.$ZQ", "b/ACME.X.ACT.$ZQ",
        "b/acme.trf.$ZQ", "b/ACME.TRF", "b/ACME.$ZQX", "ACME.CUR.$ZQ"})
    write_file(books.dir / name, "x");
  fs::create_directory(books.dir / "b" / "ACME.DIR.$ZQ");
  tidy_books("b:acme");
  unsetenv("ZQ_DRIVE_B");
  for (const char* gone : {"b/ACME.TRF.$ZQ", "b/ACME.NMF.$ZQ", "b/ACME.$ZJ.$ZQ"})
    EXPECT_FALSE(fs::exists(books.dir / gone)) << gone;
  // Other books (OTHER, ACME.X), a name the system does not write, not a
  // temporary name, not a file, not the books' directory: all kept.
  for (const char* kept : {"b/OTHER.CUR.$ZQ", "b/ACME.X.ACT.$ZQ", "b/acme.trf.$ZQ", "b/ACME.TRF",
                           "b/ACME.$ZQX", "b/ACME.DIR.$ZQ", "ACME.CUR.$ZQ"})
    EXPECT_TRUE(fs::exists(books.dir / kept)) << kept;
}

// Files closed together whose names share no books' name are refused.
TEST(DiskFiles, FilesOfDifferentBooksCannotBeClosedTogether) {
  TemporaryBooks books;
  file_create("ACME.NMF", 0, 1);
  file_create("SHOP.CUR", 0, 2);
  write_record(1, {"X"});
  write_record(2, {"Y"});
  EXPECT_THROW(file_close_together({1, 2}), RunTimeError);
  for (const char* gone : {"ACME.NMF", "SHOP.CUR", "ACME.NMF.$ZQ", "SHOP.CUR.$ZQ"})
    EXPECT_FALSE(fs::exists(books.dir / gone)) << gone;
}

// A file-size limit below the new file's size: the close fails as on a full
// disk, the program is not killed, and the old file stays as it was.
TEST(DiskFiles, AFileSizeLimitIsAFailedWriteNotADeath) {
  TemporaryBooks books;
  const std::string old = padded("\"OLD\"\r\n");
  write_file(books.dir / "ACME.NMF", old);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    platform::start("UNIT");  // as every program starts
    rlimit limit{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    int code = 0;
    try {
      file_create("ACME.NMF", 0, 1);
      for (int i = 0; i < 200; ++i) write_record(1, {"100 ", Decimal(i)});
      file_close(1);
    } catch (const RunTimeError& e) {
      code = e.code == "DW" ? 42 : 1;
    }
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 42);
  EXPECT_EQ(read_file(books.dir / "ACME.NMF"), old);
  EXPECT_FALSE(fs::exists(books.dir / "ACME.NMF.$ZQ"));
}

}  // namespace

namespace {

// Several sets of books of one directory tidied with one look at it: each
// as tidy_books would tidy it alone, and nothing of other books touched.
TEST(DiskFiles, SeveralBooksOfOneDirectoryAreTidiedAsEachAlone) {
  TemporaryBooks books;
  write_file(books.dir / "SORT2.$$$", "old work file");
  write_file(books.dir / "SORT2.$$$.$ZQ", "new work file");
  write_file(books.dir / "SORT2.$ZJ", "ZQ FILES REPLACED AS ONE\nSORT2.$$$\nEND\n");
  for (const char* name :
       {"ZQ-.DEF.$ZQ", "SORT1.$$$.$ZQ", "SORT3.X.$ZQ", "ACME.TRF.$ZQ", "SORT10.$$$.$ZQ", "ZQ-.DEF"})
    write_file(books.dir / name, "x");
  std::vector<std::string> paths;
  for (const char* name : {"ZQ-", "SORT1", "SORT2", "SORT3"})
    paths.push_back(*platform::file_path(name));
  platform::tidy_books(paths);
  EXPECT_EQ(read_file(books.dir / "SORT2.$$$"), "new work file");
  for (const char* gone :
       {"SORT2.$$$.$ZQ", "SORT2.$ZJ", "ZQ-.DEF.$ZQ", "SORT1.$$$.$ZQ", "SORT3.X.$ZQ"})
    EXPECT_FALSE(fs::exists(books.dir / gone)) << gone;
  for (const char* kept : {"ACME.TRF.$ZQ", "SORT10.$$$.$ZQ", "ZQ-.DEF"})
    EXPECT_TRUE(fs::exists(books.dir / kept)) << kept;
}

}  // namespace

namespace {

// A replacement list stays on disk after its renames when its removal does
// not reach the disk before a stop.  The next start then finds temporary
// files that are gone, or that a later write left unfinished under the same
// names: those hold other bytes than the list names and are not put in
// place.  While the list is in force, the temporaries that hold the listed
// bytes are.
TEST(DiskFiles, AListPutsInPlaceOnlyTemporariesThatHoldItsBytes) {
  TemporaryBooks books;
  const std::string act = (books.dir / "ACME.ACT").string();
  const std::string mrf = (books.dir / "ACME.MRF").string();
  const std::string list = platform::replacement_list({{act, "new chart"}, {mrf, "new master"}});
  ASSERT_EQ(list.rfind("ZQ FILES REPLACED AS ONE\nACME.ACT\t9\t", 0), 0U) << list;

  write_file(books.dir / "ACME.ACT", "old chart");
  write_file(books.dir / "ACME.MRF", "old master");
  write_file(books.dir / "ACME.ACT.$ZQ", "new chart");
  write_file(books.dir / "ACME.MRF.$ZQ", "new master");
  write_file(books.dir / "ACME.$ZJ", list);
  tidy_books("ACME");
  EXPECT_EQ(read_file(books.dir / "ACME.ACT"), "new chart");
  EXPECT_EQ(read_file(books.dir / "ACME.MRF"), "new master");
  EXPECT_FALSE(fs::exists(books.dir / "ACME.$ZJ"));

  // The same list back after a stop, with a later write's temporary files:
  // one of the master file cut short, one of the chart as long as the
  // listed one but other bytes.  Neither is put in place; all go.
  write_file(books.dir / "ACME.$ZJ", list);
  write_file(books.dir / "ACME.MRF.$ZQ", "new mas");
  write_file(books.dir / "ACME.ACT.$ZQ", "NEW CHART");
  tidy_books("ACME");
  EXPECT_EQ(read_file(books.dir / "ACME.ACT"), "new chart");
  EXPECT_EQ(read_file(books.dir / "ACME.MRF"), "new master");
  expect_only_books_left(books.dir);

  // A damaged description is a list that is not complete: nothing renamed.
  write_file(books.dir / "ACME.MRF.$ZQ", "other master");
  write_file(books.dir / "ACME.$ZJ", "ZQ FILES REPLACED AS ONE\nACME.MRF\t12\tzz\nEND\n");
  tidy_books("ACME");
  EXPECT_EQ(read_file(books.dir / "ACME.MRF"), "new master");
  EXPECT_FALSE(fs::exists(books.dir / "ACME.$ZJ"));
}

}  // namespace

namespace {

// The list is written beside the new files before they are forced to the
// disk, so a complete list is finished only when each file it names holds
// its listed bytes, in its temporary file or in its place.  A program
// stopped while its files were still on the way leaves a temporary cut
// short or missing next to the old file: then nothing is renamed, not even
// a file whose temporary is complete.
TEST(DiskFiles, AListIsFinishedOnlyWhenEveryFileHoldsItsListedBytes) {
  TemporaryBooks books;
  const std::string act = (books.dir / "ACME.ACT").string();
  const std::string mrf = (books.dir / "ACME.MRF").string();
  const std::string list = platform::replacement_list({{act, "new chart"}, {mrf, "new master"}});

  // The master file's temporary cut short, or missing, beside the old one.
  for (const char* master_left : {"new mas", ""}) {
    write_file(books.dir / "ACME.ACT", "old chart");
    write_file(books.dir / "ACME.MRF", "old master");
    write_file(books.dir / "ACME.ACT.$ZQ", "new chart");
    if (*master_left) write_file(books.dir / "ACME.MRF.$ZQ", master_left);
    write_file(books.dir / "ACME.$ZJ", list);
    tidy_books("ACME");
    EXPECT_EQ(read_file(books.dir / "ACME.ACT"), "old chart") << master_left;
    EXPECT_EQ(read_file(books.dir / "ACME.MRF"), "old master") << master_left;
    expect_only_books_left(books.dir);
  }

  // The chart already in place (its rename done), the master file's
  // temporary complete: the master file is put in place.
  write_file(books.dir / "ACME.ACT", "new chart");
  write_file(books.dir / "ACME.MRF.$ZQ", "new master");
  write_file(books.dir / "ACME.$ZJ", list);
  tidy_books("ACME");
  EXPECT_EQ(read_file(books.dir / "ACME.ACT"), "new chart");
  EXPECT_EQ(read_file(books.dir / "ACME.MRF"), "new master");
  expect_only_books_left(books.dir);

  // The chart in place has other bytes than listed (changed since) and its
  // temporary is gone: the master file's complete temporary is not put in
  // place on its own.
  write_file(books.dir / "ACME.ACT", "newer chart");
  write_file(books.dir / "ACME.MRF", "old master");
  write_file(books.dir / "ACME.MRF.$ZQ", "new master");
  write_file(books.dir / "ACME.$ZJ", list);
  tidy_books("ACME");
  EXPECT_EQ(read_file(books.dir / "ACME.ACT"), "newer chart");
  EXPECT_EQ(read_file(books.dir / "ACME.MRF"), "old master");
  expect_only_books_left(books.dir);
}

// A replacement that fails while its files or its list are written (here:
// a file-size limit below the second file, or below the list) leaves the
// old files, and neither temporary files nor a list.  (A list is written
// as a text only where it does not fit in its name: here a name with a
// "!" in it.)
TEST(DiskFiles, AReplacementThatFailsLeavesTheOldFilesAndNoList) {
  TemporaryBooks books;
  const std::string act = (books.dir / "ACME.ACT").string();
  const std::string mrf = (books.dir / "ACME.MRF").string();
  const std::string odd = (books.dir / "ACME.M!F").string();
  const std::vector<platform::FileData> too_big = {{act, "new chart"},
                                                   {mrf, std::string(100, 'm')}};
  const std::vector<platform::FileData> small = {{act, "new chart"}, {odd, "new master"}};
  ASSERT_GT(platform::replacement_list(small).size(), 64U);
  ASSERT_EQ(platform::replacement_list_name(small), "");
  for (const auto& files : {too_big, small}) {
    write_file(books.dir / "ACME.ACT", "old chart");
    write_file(books.dir / "ACME.MRF", "old master");
    write_file(books.dir / "ACME.M!F", "old master");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{64, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &limit);
      _exit(platform::replace_files(files) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the replacement did not fail";
    EXPECT_EQ(read_file(books.dir / "ACME.ACT"), "old chart");
    EXPECT_EQ(read_file(books.dir / "ACME.MRF"), "old master");
    EXPECT_EQ(read_file(books.dir / "ACME.M!F"), "old master");
    expect_only_books_left(books.dir, {"ACME.M!F"});
  }
  // Written as a text, such a list does its work as well.
  ASSERT_TRUE(platform::replace_files(small));
  EXPECT_EQ(read_file(books.dir / "ACME.ACT"), "new chart");
  EXPECT_EQ(read_file(books.dir / "ACME.M!F"), "new master");
  EXPECT_FALSE(fs::exists(books.dir / "ACME.$ZJ"));
  fs::remove(books.dir / "ACME.M!F");

  ASSERT_TRUE(platform::replace_files({{act, "new chart"}, {mrf, "new master"}}));
  EXPECT_EQ(read_file(books.dir / "ACME.ACT"), "new chart");
  EXPECT_EQ(read_file(books.dir / "ACME.MRF"), "new master");
  EXPECT_FALSE(fs::exists(books.dir / "ACME.$ZJ"));
}

}  // namespace

namespace {

// Files closed while a ClosedTogether lives are each in place, with all
// their new bytes, as soon as they are closed; a file that cannot be
// written ends the scope with its error and leaves the one closed before
// it saved and itself as it was.
TEST(DiskFiles, FilesClosedTogetherAreEachInPlaceAtTheirClose) {
  TemporaryBooks books;
  write_file(books.dir / "ACME.TRF", "old entries");
  write_file(books.dir / "ACME.CUR", "old balances");
  {
    ClosedTogether together;
    file_create("ACME.TRF", 0, 1);
    write_record(1, {"new entries"});
    file_close(1);
    EXPECT_EQ(read_file(books.dir / "ACME.TRF"), padded("\"new entries\"\r\n"));
    file_create("ACME.CUR", 0, 2);
    write_record(2, {"new balances"});
    file_close(2);
    together.finish("ACME.TRF");
  }
  EXPECT_EQ(read_file(books.dir / "ACME.CUR"), padded("\"new balances\"\r\n"));

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1024, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    int code = 1;
    try {
      ClosedTogether together;
      file_create("ACME.TRF", 0, 1);
      write_record(1, {"newer entries"});
      file_close(1);
      file_create("ACME.CUR", 0, 2);
      for (int i = 0; i < 200; ++i) write_record(2, {"100 ", Decimal(i)});
      file_close(2);
      together.finish("ACME.TRF");
    } catch (const RunTimeError& e) {
      code = e.code == "DW" && e.file == "ACME.CUR" ? 42 : 2;
    }
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 42);
  EXPECT_EQ(read_file(books.dir / "ACME.TRF"), padded("\"newer entries\"\r\n"));
  EXPECT_EQ(read_file(books.dir / "ACME.CUR"), padded("\"new balances\"\r\n"));
  EXPECT_FALSE(fs::exists(books.dir / "ACME.CUR.$ZQ"));
}

}  // namespace

namespace {

// The list of a replacement is most often an empty file whose name holds
// it.  Such a list found at a start is finished as one written as a text:
// every file put in place when each holds its listed bytes, in its
// temporary file or in its place; nothing renamed when one does not; a
// name that is not a list's whole name renames nothing.  Each list goes.
TEST(DiskFiles, AListHeldInItsNameIsFinishedAsOneWrittenAsAText) {
  TemporaryBooks books;
  const std::string act = (books.dir / "ACME.ACT").string();
  const std::string mrf = (books.dir / "ACME.MRF").string();
  const std::vector<platform::FileData> files = {{act, "new chart"}, {mrf, "new master"}};
  const std::string name = platform::replacement_list_name(files);
  ASSERT_EQ(name.rfind("ACME.$ZJ!ACME.ACT!9!", 0), 0U) << name;
  ASSERT_NE(name.find("!ACME.MRF!10!"), std::string::npos) << name;
  struct Case {
    const char* what;
    const char* chart;       // in place
    const char* chart_new;   // its temporary, or nullptr
    const char* master_new;  // the master file's temporary, or nullptr
    std::string list;        // the list's name
    const char* chart_after;
    const char* master_after;
  };
  const std::string cut = name.substr(0, name.size() - 1);
  const Case cases[] = {
      {"both temporaries complete", "old chart", "new chart", "new master", name, "new chart",
       "new master"},
      {"the chart renamed already", "new chart", nullptr, "new master", name, "new chart",
       "new master"},
      {"the master file's temporary cut short", "old chart", "new chart", "new mas", name,
       "old chart", "old master"},
      {"the master file's temporary missing", "old chart", "new chart", nullptr, name, "old chart",
       "old master"},
      {"a name not a list's whole name", "old chart", "new chart", "new master", cut, "old chart",
       "old master"},
  };
  for (const Case& c : cases) {
    write_file(books.dir / "ACME.ACT", c.chart);
    write_file(books.dir / "ACME.MRF", "old master");
    if (c.chart_new) write_file(books.dir / "ACME.ACT.$ZQ", c.chart_new);
    if (c.master_new) write_file(books.dir / "ACME.MRF.$ZQ", c.master_new);
    write_file(books.dir / c.list, "");
    tidy_books("ACME");
    EXPECT_EQ(read_file(books.dir / "ACME.ACT"), c.chart_after) << c.what;
    EXPECT_EQ(read_file(books.dir / "ACME.MRF"), c.master_after) << c.what;
    expect_only_books_left(books.dir);
  }

  // A replacement done leaves no list behind; one whose list is found
  // after its renames (its removal lost) renames nothing more.
  ASSERT_TRUE(platform::replace_files(files));
  expect_only_books_left(books.dir);
  write_file(books.dir / "ACME.MRF.$ZQ", "later master, unfinished");
  write_file(books.dir / name, "");
  tidy_books("ACME");
  EXPECT_EQ(read_file(books.dir / "ACME.MRF"), "new master");
  expect_only_books_left(books.dir);
}

}  // namespace
