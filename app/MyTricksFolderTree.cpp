// Recursive folder deletion that stays inside the tree it was given.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "app/MyTricks.h"
#include "app/MyTricksDescriptor.h"

namespace zelko {

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// A mount point (the file system's root "/" included) is emptied but never removed, as the
// Windows design left drive roots in place. The kernel says so directly where it can; older
// kernels are answered by a change of device against the parent.
bool IsMountRoot(int parent_fd, const char* name, const struct stat& info,
                 const struct stat& parent) {
  struct statx extended {};
  if (::statx(parent_fd, name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &extended) == 0 &&
      (extended.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
    return (extended.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  }
  return info.st_dev != parent.st_dev || (info.st_ino == parent.st_ino);
}

// Gives the owner full access to a folder so that its entries can be listed and removed; a
// read-only folder inside the tree is deleted all the same. A failure shows up later.
void MakeFolderWritable(int parent_fd, const char* name, const struct stat& info) {
  if ((info.st_mode & S_IRWXU) != S_IRWXU) {
    ::fchmodat(parent_fd, name, (info.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW);
  }
}

class TreeDeleter {
 public:
  explicit TreeDeleter(Platform& platform) : platform_(platform) {}

  // Deletes everything inside the open folder; false at the first entry that cannot go.
  bool Empty(int folder_fd, const struct stat& folder_info) {
    platform_.ProcessMessages();
    const int list_fd = ::dup(folder_fd);
    if (list_fd < 0) return false;
    const DirHandle dir(::fdopendir(list_fd));
    if (!dir) {
      ::close(list_fd);
      return false;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      platform_.ProcessMessages();
      if (!Remove(folder_fd, name.c_str(), folder_info)) return false;
    }
    return true;
  }

  // Removes one entry of the parent folder; a link is removed itself, never followed.
  bool Remove(int parent_fd, const char* name, const struct stat& parent_info) {
    struct stat info {};
    if (::fstatat(parent_fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISDIR(info.st_mode)) return ::unlinkat(parent_fd, name, 0) == 0;
    MakeFolderWritable(parent_fd, name, info);
    const Descriptor fd(::openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid() || !Empty(fd.get(), info)) return false;
    if (IsMountRoot(parent_fd, name, info, parent_info)) return true;
    return ::unlinkat(parent_fd, name, AT_REMOVEDIR) == 0;
  }

 private:
  Platform& platform_;
};

}  // namespace

void DeleteFolderTree(Platform& platform, const std::string& folder) {
  // Without the trailing '/', a link given as the folder is looked at and not followed.
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) return;
  const auto slash = path.rfind('/');
  const bool root = path == "/";
  const std::string parent = root ? "/"
                             : slash == std::string::npos
                                 ? "."
                                 : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

  const Descriptor parent_fd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat parent_info {};
  if (!parent_fd.valid() || ::fstat(parent_fd.get(), &parent_info) != 0) return;
  TreeDeleter deleter(platform);
  if (root) {
    // The root has no parent to be removed from: only its content goes.
    deleter.Empty(parent_fd.get(), parent_info);
    return;
  }
  // A plain file given as the folder is no folder tree: it stays.
  struct stat info {};
  if (::fstatat(parent_fd.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      (S_ISDIR(info.st_mode) || S_ISLNK(info.st_mode))) {
    deleter.Remove(parent_fd.get(), name.c_str(), parent_info);
  }
}

}  // namespace zelko
