#pragma once
// A fake user with a data folder and a program folder in a temporary folder, and helpers to
// put files into either and to read them back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/MyTricks.h"
#include "localisation/TQuTrans2.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TempFolder.h"

namespace zelko::test {

class LanguageFixture : public testing::Test {
 protected:
  LanguageFixture() {
    platform.local_app_data = temp.Path() + "appdata/";
    platform.program_file = temp.Path() + "program/Zelko";
    data = GetDataFolder(platform, "Zelko");
    program = ProgramFolder(platform);
    std::filesystem::create_directories(data + "ZelkoData");
    std::filesystem::create_directories(program + "ZelkoData");
  }

  // A language file whose display name is the name and whose text 1 is the given text.
  static std::string LanguageFile(const std::string& name, const std::string& text1 = "x") {
    return "[0]\r\n" + name + "\r\n[1]\r\n" + text1 + "\r\n[END]\r\n";
  }

  // Writes the file below the folder (data or program), relative name with subfolders.
  void Put(const std::string& folder, const std::string& name, const std::string& bytes) const {
    temp.Write(folder.substr(temp.Path().size()) + name, bytes);
  }
  static std::string Read(const std::string& path) { return TempFolder::Read(path); }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  TempFolder temp;
  FakePlatform platform;
  Translator translator{platform};
  std::string data;     // the data folder
  std::string program;  // the program folder
};

}  // namespace zelko::test
