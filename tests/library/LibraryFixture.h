#pragma once
// A program folder and a per-user data folder inside a temporary folder, with the fake
// platform pointing at both.

#include <gtest/gtest.h>

#include <string>

#include "app/MyTricks.h"
#include "library/Catalogue.h"
#include "library/ProgramFolders.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TempFolder.h"

namespace zelko::test {

class LibraryFixture : public testing::Test {
 protected:
  LibraryFixture() {
    platform.local_app_data = temp.Path() + "appdata/";
    platform.program_file = temp.Path() + "program/Zelko";
    data = ZelkoDataFolder(platform);
    exe_data = ProgramFoldersOf(platform.program_file).ExeDataFolder;
    own = data + "owncats/";
    std::filesystem::create_directories(own);
    std::filesystem::create_directories(exe_data);
  }

  // Writes a file below an absolute folder inside the temporary folder.
  std::string Put(const std::string& folder, const std::string& name,
                  const std::string& bytes) const {
    return temp.Write(folder.substr(temp.Path().size()) + name, bytes);
  }

  TempFolder temp;
  FakePlatform platform;
  std::string data;      // D + "ZelkoData/"
  std::string exe_data;  // ExeDataFolder
  std::string own;       // D + "ZelkoData/owncats/"
};

}  // namespace zelko::test
