#include "app/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace zelko {

namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Closes the descriptor and removes the temporary file unless the rename happened.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path_template) : path_(std::move(path_template)) {
    fd_ = ::mkstemp(path_.data());
    if (fd_ < 0) Fail("cannot create a file beside " + path_);
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  void Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail("cannot write " + path_);
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  void CommitAs(const std::string& target) {
    if (::fchmod(fd_, 0644) != 0 || ::fsync(fd_) != 0) Fail("cannot flush " + path_);
    if (::close(fd_) != 0) {
      fd_ = -1;
      Fail("cannot close " + path_);
    }
    fd_ = -1;
    if (::rename(path_.c_str(), target.c_str()) != 0) Fail("cannot replace " + target);
    committed_ = true;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

void SyncFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);  // best effort: the rename is already visible
    ::close(fd);
  }
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  TemporaryFile temp(path + ".tmp-XXXXXX");
  temp.Write(bytes);
  temp.CommitAs(path);
  SyncFolderOf(path);
}

}  // namespace zelko
