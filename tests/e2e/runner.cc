// The end-to-end case runner.  A case is a folder holding the keys a user
// types, optionally the books to start from and the expected results; the
// runner starts a program of the system as a scripted run in a fresh
// temporary directory and compares the screen frames, the files written and
// the printer output with what the case expects.
//
//   e2e_runner CASE_DIR BIN_DIR [--update] [--update-frames]
//
// Case files: keys, program, env, books, before/, after/, absent, printer, frames,
// last_frame, status (see tests/e2e/README.md).  With --update the actual
// results are written over the expected files the case already has (frames
// only with --update-frames, as the whole screen log); they must then be
// read and checked by hand.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both are set once in main while the arguments are read and hold for the whole run.
// "--update-frames" sets the two together, so update_frames is never true without update.
bool update = false;
bool update_frames = false;

// Gives "" for a file that cannot be opened, so callers test fs::exists first where absence must
// differ from emptiness. Binary mode keeps carriage returns and control bytes as they are.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const fs::path& path, const std::string& data) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << data;
}

// The keys of a case: newlines are ignored, lines starting with "#" are
// comments, <NAME> escapes stand for the special keys.
std::string parse_keys(const std::string& text) {
  // A "<" in the keys must begin one of these names, so a literal one is written <LT>. CR and
  // ENTER give the same byte: "12<CR>" becomes the three bytes "1", "2" and "\r".
  static const std::map<std::string, std::string> escapes = {
      {"CR", "\r"}, {"ENTER", "\r"}, {"ESC", "\x1b"}, {"^C", "\x03"},  {"BS", "\x08"},
      {"F1", ";"},  {"F2", "<"},     {"F3", "="},     {"F4", ">"},     {"F5", "?"},
      {"F6", "@"},  {"F7", "A"},     {"F8", "B"},     {"F9", "C"},     {"F10", "D"},
      {"UP", "H"},  {"DOWN", "P"},   {"LEFT", "K"},   {"RIGHT", "M"},  {"BUSY", "\x01"},
      {"LT", "<"},  {"DEL", "\x7f"}, {"^X", "\x18"},  {"QUOTE", "\""}, {"STAR", "*"},
  };
  std::string keys;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line[0] == '#') continue;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '<') {
        std::size_t end = line.find('>', i);
        if (end != std::string::npos) {
          auto e = escapes.find(line.substr(i + 1, end - i - 1));
          if (e != escapes.end()) {
            keys += e->second;
            // Leaves i on the ">"; the loop's own step then moves past it.
            i = end;
            continue;
          }
        }
        // Reached both for a name not in the table and for a "<" without its ">". The run stops
        // here, since the program would otherwise be given other keys than the case means.
        std::cerr << "unknown key escape in: " << line << "\n";
        std::exit(2);
      }
      // Carriage returns in the text are dropped, so a keys file with CR LF line ends types the
      // same as one with LF; the Return key has to be written as an escape.
      if (line[i] != '\r') keys += line[i];
    }
  }
  return keys;
}

// A frame starts at a line beginning with "=== " and keeps that line as part of its text. Lines
// before the first such line are dropped, and each line ends in a newline even where the log's
// last one did not.
std::vector<std::string> split_frames(const std::string& log) {
  std::vector<std::string> frames;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("=== ", 0) == 0) frames.emplace_back();
    if (frames.empty()) continue;
    frames.back() += line + "\n";
  }
  return frames;
}

int differing_lines(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string l1, l2;
  int n = 0;
  while (true) {
    bool g1 = static_cast<bool>(std::getline(x, l1));
    bool g2 = static_cast<bool>(std::getline(y, l2));
    if (!g1 && !g2) break;
    if (!g1 || !g2 || l1 != l2) ++n;
  }
  return n;
}

// Shows the difference of two texts with diff -u.
void show_diff(const fs::path& work, const std::string& what, const std::string& expected,
               const std::string& actual) {
  fs::path e = work / ("expected." + what);
  fs::path a = work / ("actual." + what);
  write_file(e, expected);
  write_file(a, actual);
  // Flushed because diff writes to the same standard output from another process; text still
  // buffered here would come out after it.
  std::cout << "--- " << what << " differs:\n" << std::flush;
  std::string command =
      "diff -u --text '" + e.string() + "' '" + a.string() + "' | cat -A | head -80";
  // The shell returns the status of the last command in the pipe, so diff's own 1 for differing
  // texts is not taken as a failure.
  if (std::system(command.c_str()) != 0) std::cout << "(diff failed)\n";
}

// The child's working directory is changed before the other paths are used, so those must be
// absolute. The statuses 120 to 122 tell that the child could not be set up or the program not
// started; death by a signal gives 128 plus its number.
int run_program(const fs::path& program, const fs::path& books, const fs::path& keys_file,
                const fs::path& output) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(books.c_str()) != 0) _exit(120);
    int in = open(keys_file.c_str(), O_RDONLY);
    int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(121);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    // The alarm stays set across exec. A program that does not handle it dies of SIGALRM, number
    // 14, and is reported as status 142.
    alarm(60);  // a program that never ends fails the case
    execl(program.c_str(), program.filename().c_str(), static_cast<char*>(nullptr));
    // _exit leaves the child without flushing the output buffers it copied from the runner, which
    // would print their text twice.
    _exit(122);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

std::string trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: e2e_runner CASE_DIR BIN_DIR [--update] [--update-frames]\n";
    return 2;
  }
  // The canonical form has no trailing slash or dots, so parent_path climbs one real folder at a
  // time. The shared books are found three folders up: tests/e2e/A/B/CASE leads to
  // tests/e2e/books.
  fs::path case_dir = fs::weakly_canonical(fs::absolute(argv[1]));
  fs::path bin_dir = fs::absolute(argv[2]);
  for (int i = 3; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag == "--update") update = true;
    if (flag == "--update-frames") update = update_frames = true;
  }

  char pattern[] = "/tmp/zq-e2e-XXXXXX";
  if (!mkdtemp(pattern)) return 2;
  fs::path work = pattern;
  fs::path books = work / "books";
  fs::create_directories(books);
  if (fs::exists(case_dir / "books")) {
    // Shared sets of books under tests/e2e/books/<name>, one name a line,
    // copied in that order.
    const fs::path shared = case_dir.parent_path().parent_path().parent_path() / "books";
    std::istringstream names(read_file(case_dir / "books"));
    std::string name;
    while (std::getline(names, name)) {
      name = trim(name);
      if (name.empty() || name[0] == '#') continue;
      if (!fs::is_directory(shared / name)) {
        std::cout << "no shared set of books: " << (shared / name).string() << "\n";
        fs::remove_all(work);
        return 2;
      }
      // A file that is in several sets ends up as the last set named has it; the case's own
      // "before" folder is copied after them and overrides them all.
      fs::copy(shared / name, books,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
  }
  if (fs::exists(case_dir / "before"))
    fs::copy(case_dir / "before", books,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);

  fs::path keys_file = work / "keys.bin";
  write_file(keys_file, parse_keys(read_file(case_dir / "keys")));

  // A clean environment for the programs: only the case's own settings.
  for (char c = 'A'; c <= 'Z'; ++c) unsetenv((std::string("ZQ_DRIVE_") + c).c_str());
  // These are set before the case's env lines, which can therefore replace them. The runner still
  // looks for PRINTER.OUT and SCREEN.LOG in the work directory, whatever env says.
  setenv("ZQ_TODAY", "850115", 1);
  setenv("ZQ_PRINTER", (work / "PRINTER.OUT").c_str(), 1);
  setenv("ZQ_SCREEN", (work / "SCREEN.LOG").c_str(), 1);
  if (fs::exists(case_dir / "env")) {
    std::istringstream env(read_file(case_dir / "env"));
    std::string line;
    while (std::getline(env, line)) {
      line = trim(line);
      if (line.empty() || line[0] == '#') continue;
      auto eq = line.find('=');
      if (eq == std::string::npos) continue;
      std::string value = line.substr(eq + 1);
      // Replaces each $DIR in turn, searching again from the start. This ends because the path put
      // in contains no $DIR itself.
      for (std::size_t p; (p = value.find("$DIR")) != std::string::npos;)
        value.replace(p, 4, books.string());
      setenv(line.substr(0, eq).c_str(), value.c_str(), 1);
    }
  }
  std::string program = "ZQ-MENU";
  if (fs::exists(case_dir / "program")) program = trim(read_file(case_dir / "program"));

  const int status = run_program(bin_dir / program, books, keys_file, work / "output.txt");

  bool ok = true;
  // Records a failure and goes on, so that one run reports the differences of all the kinds of
  // results.
  auto fail = [&](const std::string& message) {
    std::cout << message << "\n";
    ok = false;
  };

  int expected_status = 0;
  if (fs::exists(case_dir / "status")) expected_status = std::stoi(read_file(case_dir / "status"));
  if (status != expected_status) {
    // Only a case with a status file can have its status updated; without one, a status other than
    // 0 fails even with --update.
    if (update && fs::exists(case_dir / "status"))
      write_file(case_dir / "status", std::to_string(status) + "\n");
    else
      fail("exit status " + std::to_string(status) + ", expected " +
           std::to_string(expected_status) + "; output: " + read_file(work / "output.txt"));
  }

  // Only the files under "after" are compared, byte for byte. Further files the program leaves in
  // the books go unnoticed unless "absent" names them.
  if (fs::exists(case_dir / "after")) {
    for (const auto& entry : fs::recursive_directory_iterator(case_dir / "after")) {
      if (!entry.is_regular_file()) continue;
      fs::path relative = fs::relative(entry.path(), case_dir / "after");
      fs::path actual = books / relative;
      if (!fs::exists(actual)) {
        // A file that was not written fails the case even with --update, and its expected copy
        // stays.
        fail("missing file: " + relative.string());
        continue;
      }
      std::string want = read_file(entry.path());
      std::string got = read_file(actual);
      if (want == got) continue;
      if (update) {
        write_file(entry.path(), got);
        continue;
      }
      ok = false;
      show_diff(work, relative.filename().string(), want, got);
    }
  }

  if (fs::exists(case_dir / "absent")) {
    std::istringstream names(read_file(case_dir / "absent"));
    std::string name;
    while (std::getline(names, name)) {
      name = trim(name);
      if (!name.empty() && fs::exists(books / name)) fail("file should not exist: " + name);
    }
  }

  if (fs::exists(case_dir / "printer")) {
    std::string want = read_file(case_dir / "printer");
    // A printer file that was never made counts as empty, so an empty "printer" in the case means
    // that nothing may be printed.
    std::string got = fs::exists(work / "PRINTER.OUT") ? read_file(work / "PRINTER.OUT") : "";
    if (want != got) {
      if (update)
        write_file(case_dir / "printer", got);
      else {
        ok = false;
        show_diff(work, "printer", want, got);
      }
    }
  }

  const std::string log = fs::exists(work / "SCREEN.LOG") ? read_file(work / "SCREEN.LOG") : "";
  const std::vector<std::string> frames = split_frames(log);
  if (fs::exists(case_dir / "last_frame")) {
    // Compared as it stands, not through split_frames, so the file must hold the "=== " line and
    // the final newline too.
    std::string want = read_file(case_dir / "last_frame");
    std::string got = frames.empty() ? "" : frames.back();
    if (want != got) {
      if (update)
        write_file(case_dir / "last_frame", got);
      else {
        ok = false;
        show_diff(work, "last_frame", want, got);
      }
    }
  }
  if (fs::exists(case_dir / "frames")) {
    if (update_frames) {
      write_file(case_dir / "frames", log);
    } else {
      // The expected frames must appear in this order, but others may lie between them. With A, B,
      // C on the screen, A and C pass: A is found at 0, so the search for C starts at 1 and finds
      // it at 2. A frame expected twice must appear twice.
      std::size_t next = 0;
      for (const std::string& want : split_frames(read_file(case_dir / "frames"))) {
        std::size_t found = next;
        while (found < frames.size() && frames[found] != want) ++found;
        if (found < frames.size()) {
          next = found + 1;
          continue;
        }
        ok = false;
        // Only the frames after the last match are candidates, and the earliest wins a tie. With
        // none left, closest equals frames.size() and the diff is made against an empty text.
        std::size_t closest = next;
        for (std::size_t i = next; i < frames.size(); ++i)
          if (differing_lines(frames[i], want) < differing_lines(frames[closest], want))
            closest = i;
        std::cout << "expected frame not found in order (" << frames.size() - next
                  << " frames left); closest:\n";
        show_diff(work, "frame", want, closest < frames.size() ? frames[closest] : "");
        // Later frames are not looked for, as there is no matched place from which to continue.
        break;
      }
    }
  }

  // Results written over by an update leave ok true, so such a case passes. Status 1 means a
  // failed comparison, while 2 is used where the case could not be run.
  if (ok) {
    fs::remove_all(work);
    return 0;
  }
  std::cout << "case " << case_dir.string() << " failed; its run is kept in " << work.string()
            << "\n";
  return 1;
}
