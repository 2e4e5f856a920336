#include "uninstall/SelfRemoval.h"

#include <filesystem>
#include <system_error>

namespace zelko {

void DeleteSelf(Platform& platform) {
  const std::filesystem::path file = platform.ProgramFile();
  const std::filesystem::path folder = file.parent_path();
  // Each failure is ignored: whatever could not be deleted simply stays.
  std::error_code ignored;
  std::filesystem::current_path(folder.parent_path(), ignored);
  std::filesystem::remove(file, ignored);
  std::filesystem::remove(folder, ignored);  // only an empty folder goes
}

}  // namespace zelko
