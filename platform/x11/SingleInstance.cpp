#include "platform/x11/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/x11/UserFolders.h"

namespace zelko::x11 {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

class LockFileHold : public MutexHold {
 public:
  explicit LockFileHold(std::unique_ptr<FileDescriptor> lock) : lock_(std::move(lock)) {}

 private:
  std::unique_ptr<FileDescriptor> lock_;
};

int OpenPrivateFile(const std::string& path, int flags) {
  return ::open(path.c_str(), flags | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

bool Lock(int fd, int operation) {
  while (::flock(fd, operation) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// The atom's file, or nothing for a name that cannot be one.
std::optional<std::string> AtomFile(const std::string& folder, const std::string& name) {
  std::string file = name;
  for (char& ch : file) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  const std::string atoms = folder + "atoms";
  if (!IsPlainFileName(file) || !EnsurePrivateFolder(atoms)) return std::nullopt;
  return atoms + "/" + file;
}

}  // namespace

std::unique_ptr<MutexHold> HoldNamedMutex(const std::string& folder, const std::string& name,
                                          bool& already_existed) {
  already_existed = false;
  if (!IsPlainFileName(name + ".guard")) return nullptr;
  const FileDescriptor guard(OpenPrivateFile(folder + name + ".guard", O_RDONLY));
  auto lock = std::make_unique<FileDescriptor>(OpenPrivateFile(folder + name + ".lock", O_RDONLY));
  if (guard.get() < 0 || lock->get() < 0 || !Lock(guard.get(), LOCK_EX)) return nullptr;
  if (::flock(lock->get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) return nullptr;
    already_existed = true;
  }
  // Turns the exclusive test lock into the shared hold; the guard ends with this function.
  if (!Lock(lock->get(), LOCK_SH)) return nullptr;
  return std::make_unique<LockFileHold>(std::move(lock));
}

void AddAtom(const std::string& folder, const std::string& name) {
  if (const auto file = AtomFile(folder, name)) {
    const FileDescriptor created(OpenPrivateFile(*file, O_WRONLY));
  }
}

bool FindAtom(const std::string& folder, const std::string& name) {
  const auto file = AtomFile(folder, name);
  struct stat info {};
  return file && ::lstat(file->c_str(), &info) == 0;
}

void DeleteAtom(const std::string& folder, const std::string& name) {
  if (const auto file = AtomFile(folder, name)) ::unlink(file->c_str());
}

}  // namespace zelko::x11
