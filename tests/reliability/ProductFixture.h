#pragma once
// A small installed product and a user who has started it once: a program folder with two
// languages, their help documents and category names, a category with pictures, the page head
// and template and the default files; and the per-user data folder as the start prepares it.

#include <gtest/gtest.h>

#include <string>

#include "app/MyTricks.h"
#include "app/StartSequence.h"
#include "library/Catalogue.h"
#include "localisation/LanguageFiles.h"
#include "localisation/TQuTrans2.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TempFolder.h"

namespace zelko::test {

inline constexpr char kGermanTexts[] =
    "[0]\r\nDeutsch\r\n[1]\r\nZelko\r\n[62]\r\nLeer\r\n[END]\r\n";
inline constexpr char kEnglishTexts[] =
    "[0]\r\nEnglish\r\n[1]\r\nZelko\r\n[62]\r\nEmpty\r\n[END]\r\n";
inline constexpr char kGermanCategories[] = "[Smilies]smilies\r\n-[Fr\xF6hlich]happy\r\n";
inline constexpr char kEnglishCategories[] = "[Smileys]smilies\r\n-[Happy]happy\r\n";
inline constexpr char kDefaultSettings[] = "[Zelko]\r\nxpos=10\r\nlanguage=0\r\n";
inline constexpr char kDefaultMailDefs[] =
    "[Zelko]\r\nmaildef_version=1\r\nvalid_for_Version_1=1\r\n"
    "[0]\r\nname=Thunderbird\r\nwindowclass=Msgcompose\r\ninsert=|STRG|v|ESTRG|\r\n";

class ProductFixture : public testing::Test {
 public:
  ProductFixture() {
    platform.local_app_data = temp.Path() + "appdata/";
    platform.program_file = temp.Path() + "program/Zelko";
    program = temp.Path() + "program/";
    for (const auto& [name, bytes] : std::initializer_list<std::pair<const char*, std::string>>{
             {"Zelko.t00", kGermanTexts},
             {"Zelko.t01", kEnglishTexts},
             {"Zelko.c00", "<html>Hilfe</html>"},
             {"Zelko.c01", "<html>Help</html>"},
             {"Zelko.ini", kDefaultSettings},
             {"zelko.maildef.ini", kDefaultMailDefs},
             {"ZelkoData/owncats.dat", ""},
             {"ZelkoData/pics.full.def", kGermanCategories},
             {"ZelkoData/pics.full.t00", kGermanCategories},
             {"ZelkoData/pics.full.t01", kEnglishCategories},
             {"ZelkoData/base.dat", "<html><body bgcolor=\"#FFFFFF\">\r\n<p>"},
             {"ZelkoData/data/template.tpl", "<html><h1>[TITLE]</h1>[TEXT]</html>"},
             {"ZelkoData/smilies/happy/wave.gif", "GIF89a wave"},
             {"ZelkoData/smilies/happy/grin.png", "PNG grin"}}) {
      temp.Write("program/" + std::string(name), bytes);
    }
    PrepareDataFolder(platform);
    InstallLanguageAtStart(platform);
    data = GetDataFolder(platform, kAppName);
    zelko_data = ZelkoDataFolder(platform);
  }

  std::string Read(const std::string& path) const { return TempFolder::Read(path); }
  // Writes a file below the data folder D, making the folders on the way.
  std::string PutData(const std::string& relative, const std::string& bytes) const {
    return temp.Write(data.substr(temp.Path().size()) + relative, bytes);
  }

  TempFolder temp;
  FakePlatform platform;
  std::string program;     // the program folder
  std::string data;        // D
  std::string zelko_data;  // D + "ZelkoData/"
};

}  // namespace zelko::test
