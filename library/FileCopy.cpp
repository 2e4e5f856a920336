#include "library/FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
