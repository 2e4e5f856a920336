#include "library/FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "app/AtomicFile.h"
#include "app/MyTricksDescriptor.h"

namespace zelko {

namespace {

// Opens a regular file for reading; -1 for anything else, so that a pipe or a device never
// blocks or floods a copy.
int OpenRegularFile(const std::string& path, struct stat& info) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// True when the target is a regular file (not a link) holding exactly the source's bytes.
bool HoldsSameBytes(int source, const struct stat& source_info, const std::string& target) {
  struct stat target_info {};
  if (::lstat(target.c_str(), &target_info) != 0 || !S_ISREG(target_info.st_mode)) return false;
  const Descriptor out(OpenRegularFile(target, target_info));
  if (!out.valid() || target_info.st_size != source_info.st_size) return false;
  std::array<char, 65536> expected;
  std::array<char, 65536> found;
  for (off_t offset = 0; offset < source_info.st_size;) {
    const ssize_t n = ::pread(source, expected.data(), expected.size(), offset);
    if (n <= 0 || ::pread(out.get(), found.data(), static_cast<std::size_t>(n), offset) != n ||
        std::memcmp(expected.data(), found.data(), static_cast<std::size_t>(n)) != 0) {
      return false;
    }
    offset += n;
  }
  return true;
}

}  // namespace

void CopyFileByStream(const std::string& source, const std::string& target) {
  try {
    struct stat source_info {};
    const Descriptor in(OpenRegularFile(source, source_info));
    if (!in.valid()) return;
    struct stat target_info {};
    if (::stat(target.c_str(), &target_info) == 0 && target_info.st_dev == source_info.st_dev &&
        target_info.st_ino == source_info.st_ino) {
      return;  // the same file: replacing it by a copy of itself would gain nothing
    }
    // A target that is a copy already stays: rewriting it would only cost a flush to the disk
    // (the language files are installed at every start).
    if (HoldsSameBytes(in.get(), source_info, target)) return;
    StagedFile out(target);
    out.WriteFrom(in.get());
    out.Commit();
  } catch (const std::exception&) {
    // Callers rely on the copy never failing loudly; the target keeps its old content.
  }
}

bool CopyFileIfMissing(const std::string& source, const std::string& target) noexcept {
  try {
    struct stat info {};
    const Descriptor in(OpenRegularFile(source, info));
    if (!in.valid()) return false;
    StagedFile out(target);
    out.WriteFrom(in.get());
    return out.CommitIfMissing();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace zelko
