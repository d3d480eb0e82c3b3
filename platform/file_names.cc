// The names of files: whether a name is taken, a second name, a rename, a
// file's size and time, the names of a directory.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// lstat looks at the name itself, so a symbolic link counts as taken even when its target is gone.
bool name_taken(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// A hard link: it fails when `to` already exists, so it never replaces a file, and both names must
// be on one file system.
bool second_name(const std::string& from, const std::string& to) {
  return ::link(from.c_str(), to.c_str()) == 0;
}

// Unlike second_name, this replaces an existing file at `to`; the directory is not forced to the
// disk here.
bool rename_path(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void remove_work_file(const std::string& path) { std::remove(path.c_str()); }

// stat follows symbolic links, so a dangling one gives nullopt here although name_taken reports
// true.
std::optional<FileStatus> file_status(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  FileStatus status;
  status.bytes = static_cast<long long>(info.st_size);
  status.modified_seconds = static_cast<long long>(info.st_mtim.tv_sec);
  status.modified_nanoseconds = static_cast<long>(info.st_mtim.tv_nsec);
  return status;
}

// An empty directory gives an empty list, one that can't be opened nullopt; the names come
// unsorted, subdirectories included.
std::optional<std::vector<std::string>> directory_names(const std::string& directory) {
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

}  // namespace platform
