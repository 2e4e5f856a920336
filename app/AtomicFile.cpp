/*
 * Writes a file through a temporary sibling. StagedFile creates the sibling with mkstemp, and
 * Write and WriteFrom append bytes to it. Commit or CommitIfMissing then flushes it, closes it and
 * renames it onto the target. The destructor removes any staged file that was never committed.
 * WriteFileAtomically runs these steps in order, then syncs the parent folder so that the rename
 * itself reaches the disk. Each failure throws std::system_error carrying the errno of the failed
 * call.
 */
#include "app/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace zelko {

namespace {

// Reads errno only when it throws, so it must be called straight after the failing call, before
// anything else can change errno.
[[noreturn]] void Fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Without a link count or rename flag support on the file system, link() stands in.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // Only these errors mean the flag or the call is unsupported. Any other error, EEXIST included,
  // returns false with errno left intact for CommitIfMissing.
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
  // link also fails with EEXIST when the target exists, so it keeps the no-replace rule. Once
  // linked, the staged name is dropped.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

// The target's path with a suffix that mkstemp fills in. A long name is shortened first, so
// that the staged name keeps within the 255 bytes a file name can have whenever the target's
// name does.
std::string StagedPath(const std::string& target) {
  constexpr std::string_view kSuffix = ".tmp-XXXXXX";
  // For example, a 250-byte name keeps its first 244 bytes, and the 11-byte suffix brings it to
  // 255.
  constexpr std::size_t kMostNameBytes = 255 - kSuffix.size();
  const std::size_t slash = target.rfind('/');
  const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t name_bytes = std::min(target.size() - name_start, kMostNameBytes);
  return target.substr(0, name_start + name_bytes) + std::string(kSuffix);
}

void SyncFolderOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  const std::string folder = parent.empty() ? std::string(".") : parent.string();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);  // best effort: the rename is already visible
    ::close(fd);
  }
}

}  // namespace

StagedFile::StagedFile(const std::string& target) : target_(target), path_(StagedPath(target)) {
  // mkstemp replaces the six X characters inside path_ in place, so path_ then holds the real file
  // name that the destructor and Commit use.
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
    // write may take only part of the bytes; the rest goes out on the next pass.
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
  // mkstemp creates the file with mode 0600, so the mode is widened before the file takes the
  // target's name.
  if (::fchmod(fd_, 0644) != 0 || ::fsync(fd_) != 0) Fail("cannot flush " + path_);
  const int fd = fd_;
  // fd_ is cleared before close so that the destructor never closes the descriptor a second time,
  // even when close fails.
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
  // errno still holds the value from the failed rename or link.
  if (errno == EEXIST) return false;
  Fail("cannot create " + target_);
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  StagedFile file(path);
  file.Write(bytes);
  file.Commit();
  SyncFolderOf(path);
}

}  // namespace zelko
