// The close of a period, step by step from its record.
#include "common/period_close.h"

#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/platform.h"

namespace {

// Runs the close of a period from a written plan, so that a close stopped partway can be taken up
// again. begin_close must succeed first: it puts the steps, one per line, into the record file.
// finish_close reads that record back, checks all of it, then passes each step in written order to
// carry_out, which skips a step the files show as done. The record is removed last, so after a
// failure the next call starts again from the same list.
const char* const record_header = "ZQ CLOSE OF A PERIOD";

// These words are the record's format: finish_close compares against the same three, so both
// places must change together.
const char* kind_word(CloseStep::Kind kind) {
  switch (kind) {
    case CloseStep::Kind::second_name:
      return "LINK";
    case CloseStep::Kind::new_name:
      return "RENAME";
    case CloseStep::Kind::take_place:
      return "REPLACE";
  }
  return "";
}

// "B:ACME" gives "B:" and "ACME" gives an empty text. Steps hold names without a drive, so
// finish_close puts this in front of them.
std::string drive_of(const std::string& books) {
  return books.size() >= 2 && books[1] == ':' ? books.substr(0, 2) : "";
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// One step, unless the files show it done.  Empty, or what went wrong.
std::string carry_out(const CloseStep& step, const std::string& from, const std::string& to,
                      bool& did) {
  did = false;
  switch (step.kind) {
    case CloseStep::Kind::second_name:
      if (platform::name_taken(to)) return "";
      if (!platform::second_name(from, to)) {
        // A file system without hard links: a copy, written whole or not at all.
        std::string bytes;
        // After EEXIST the copy is not tried, as it would replace a file that already has the
        // name. The break leaves the switch, so a successful copy counts as a step done.
        if (errno != EEXIST && platform::read_file(from, bytes) &&
            platform::replace_file(to, bytes))
          break;
        return "cannot give " + step.from + " the name " + step.to + ": " + std::strerror(errno);
      }
      break;
    case CloseStep::Kind::new_name:
      if (platform::name_taken(to)) return "";
      if (!platform::rename_path(from, to)) {
        return "cannot rename " + step.from + " to " + step.to + ": " + std::strerror(errno);
      }
      break;
    case CloseStep::Kind::take_place:
      // The target normally exists both before and after this step, so only the absence of the
      // source can show that it was done.
      if (!platform::name_taken(from)) return "";
      if (!platform::rename_path(from, to)) {
        return "cannot rename " + step.from + " to " + step.to + ": " + std::strerror(errno);
      }
      break;
  }
  did = true;
  return "";
}

}  // namespace

std::string close_record_name(const std::string& books) { return books + ".CLS"; }

bool close_under_way(const std::string& books) {
  const auto path = platform::file_path(close_record_name(books));
  return path && platform::name_taken(*path);
}

// Blanks separate the words of a line, as in "LINK ACME.MRF MR0131.85", so a name containing a
// blank would be refused when the record is read.
std::string begin_close(const std::string& books, const std::vector<CloseStep>& steps) {
  const auto path = platform::file_path(close_record_name(books));
  if (!path) return "no file name for the record of the close";
  std::string text = std::string(record_header) + "\n";
  for (const CloseStep& s : steps)
    text += std::string(kind_word(s.kind)) + " " + s.from + " " + s.to + "\n";
  if (!platform::replace_file(*path, text)) return "cannot write " + close_record_name(books);
  return "";
}

std::string finish_close(const std::string& books, std::vector<std::string>& done) {
  const std::string record = close_record_name(books);
  const auto path = platform::file_path(record);
  if (!path) return "no file name for the record of the close";
  std::string text;
  if (!platform::read_file(*path, text)) return "cannot read " + record;
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != record_header) {
    return record + " is not the record of a close of this system: look at it, then remove it";
  }
  // All lines are checked before the first step runs, so a bad last line leaves every file as it
  // was.
  std::vector<CloseStep> steps;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind, from, to, more;
    // A missing word leaves its text empty: "RENAME ACME.TRF" gives an empty `to`, which the test
    // below refuses, as it does an unknown kind, whose `to` is cleared.
    words >> kind >> from >> to;
    CloseStep step{CloseStep::Kind::new_name, from, to};
    if (kind == "LINK")
      step.kind = CloseStep::Kind::second_name;
    else if (kind == "REPLACE")
      step.kind = CloseStep::Kind::take_place;
    else if (kind != "RENAME")
      to.clear();
    // Names of the books' directory only, as the close wrote them.
    const auto a = platform::file_path(drive_of(books) + from);
    const auto b = platform::file_path(drive_of(books) + to);
    if (to.empty() || (words >> more) || !a || !b || from.find(':') != std::string::npos ||
        to.find(':') != std::string::npos) {
      return record + " holds a line that is not a step of a close: \"" + line + "\"";
    }
    steps.push_back(step);
  }
  const std::string directory = directory_of(*path);
  for (const CloseStep& s : steps) {
    bool did = false;
    // Both paths can be dereferenced because the loop above formed the same ones and refused any
    // that had no value.
    const std::string problem = carry_out(s, *platform::file_path(drive_of(books) + s.from),
                                          *platform::file_path(drive_of(books) + s.to), did);
    if (!problem.empty()) return problem;
    if (did) {
      platform::force_directory(directory);
      done.push_back(s.kind == CloseStep::Kind::second_name ? s.from + " kept as " + s.to
                                                            : s.from + " renamed to " + s.to);
    }
  }
  // If the run stops just before this, the next one finds each step done, adds nothing to `done`
  // and only removes the record.
  if (!platform::remove_file(*path)) return "cannot remove " + record;
  platform::force_directory(directory);
  return "";
}
