#include "library/FileCopy.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

#include "app/MyTricksDescriptor.h"

namespace zelko {

namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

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

// Without a link count or rename flag support on the file system, link() stands in.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

StagedFile::StagedFile(const std::string& target) : target_(target), path_(target + ".tmp-XXXXXX") {
  fd_ = ::mkstemp(path_.data());
  if (fd_ < 0) Fail("cannot create a file beside " + target_);
}

StagedFile::~StagedFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(path_.c_str());
}

void StagedFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write " + path_);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void StagedFile::WriteFrom(int fd) {
  std::array<char, 65536> buffer;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n == 0) return;
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read the source of " + target_);
    }
    Write(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
}

void StagedFile::Finish() {
  if (::fchmod(fd_, 0644) != 0 || ::fsync(fd_) != 0) Fail("cannot flush " + path_);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail("cannot close " + path_);
}

void StagedFile::Commit() {
  Finish();
  if (::rename(path_.c_str(), target_.c_str()) != 0) Fail("cannot replace " + target_);
  committed_ = true;
}

bool StagedFile::CommitIfMissing() {
  Finish();
  if (RenameWithoutReplacing(path_, target_)) {
    committed_ = true;
    return true;
  }
  if (errno == EEXIST) return false;
  Fail("cannot create " + target_);
}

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
