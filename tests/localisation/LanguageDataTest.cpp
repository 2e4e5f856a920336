// The language data the build lays out in the program folder: both language files complete
// for every text number the program uses, the English category names matching the German
// definition files line by line, the help documents, and a switch of language through the
// program's own installation.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/MyTricks.h"
#include "library/Catalogue.h"
#include "localisation/LanguageChoice.h"
#include "localisation/LanguageFiles.h"
#include "localisation/LanguageNumber.h"
#include "localisation/TQuTrans2.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

// ZELKO_PROGRAM_DIR has to expand to a string literal, because it is joined to "/" by literal
// concatenation; every path below is built from this folder and its trailing slash.
const std::string kProgramFolder = ZELKO_PROGRAM_DIR "/";
const std::string kExeDataFolder = kProgramFolder + "ZelkoData/";

namespace fs = std::filesystem;
using test::TempFolder;

// Every text number the program looks up.
const std::vector<int> kTextsInUse = {
    0,  1,  2,  3,  4,  6,  8,  10, 11, 12, 14, 15, 16, 17, 18, 25, 26, 28, 29, 30, 31, 32, 33,
    35, 37, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 57, 58, 59, 60, 61, 62, 63, 64,
    65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 84, 85, 86, 88, 89};
// The memo texts, shown as several lines; every other text is one line.
const std::set<int> kMemoTexts = {46, 60, 61};

// Pairs each shipped language file with the display name that its text 0 must hold, in the order
// of the file suffixes t00 and t01.
struct ShippedLanguage {
  const char* file;
  const char* name;
};
const ShippedLanguage kLanguages[] = {{"Zelko.t00", "Deutsch"}, {"Zelko.t01", "English"}};

// Returns file names, not paths, of the pics.*.def files directly inside ZelkoData, in whatever
// order the directory yields them; subfolders are not searched.
std::vector<std::string> DefinitionFiles() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kExeDataFolder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("pics.") && name.ends_with(".def")) names.push_back(name);
  }
  return names;
}

// Why the bytes are no Windows-1252 text with CR LF line ends; empty when they are.
std::string TextFault(const std::string& bytes) {
  // The whole file must end with CR LF, which also fails an empty file.
  if (!bytes.ends_with("\r\n")) return "the last line has no line end";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    const std::string at = " at byte " + std::to_string(i);
    // A CR must be followed by LF, and the extra increment steps over that LF so that it is not
    // reported as a lone LF.
    if (byte == '\r') {
      if (next != '\n') return "CR without LF" + at;
      ++i;
    } else if (byte == '\n') {
      return "LF without CR" + at;
    } else if (byte < 0x20 && byte != '\t') {
      return "control character" + at;
    } else if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) {
      return "byte that Windows-1252 leaves undefined" + at;
    } else if ((byte == 0xC2 || byte == 0xC3 || byte == 0xE2) && next >= 0x80 && next <= 0xBF) {
      return "character saved as UTF-8" + at;
    }
  }
  return {};
}

// Splits at each CR LF and drops it, so "a\r\nb\r\n" gives {"a", "b"} with no empty last line,
// because start then equals the size; the input is expected to end in CR LF.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  // end + 2 steps over both bytes of the CR LF.
  for (std::size_t start = 0, end; start < bytes.size(); start = end + 2) {
    end = bytes.find("\r\n", start);
    lines.push_back(bytes.substr(start, end - start));
  }
  return lines;
}

// For each shipped language, checks the raw bytes first and then the table that LoadLanguageFile
// builds from them.
TEST(ShippedLanguageFiles, DefineEveryTextInUseAndNothingElse) {
  std::vector<std::set<int>> defined_per_file;
  for (const auto& [file, name] : kLanguages) {
    SCOPED_TRACE(file);
    const std::string bytes = TempFolder::Read(kProgramFolder + file);
    EXPECT_EQ(TextFault(bytes), "");
    // The file must open with section [0] holding only the display name on one line, with the next
    // section's bracket right after it.
    EXPECT_TRUE(bytes.starts_with("[0]\r\n" + std::string(name) + "\r\n[")) << "header and name";
    EXPECT_TRUE(bytes.ends_with("\r\n[END]\r\n"));

    QuTrans2 table;
    LoadLanguageFile(table, kProgramFolder + file);
    EXPECT_EQ(table.LanguageName, name);
    // Each text in use must exist, have no leading or trailing space, and span several lines
    // exactly when it is a memo text; a memo text is recognised by the CR kept in the loaded text.
    for (const int number : kTextsInUse) {
      const std::string& text = table.Texts[number];
      EXPECT_FALSE(text.empty()) << "text " << number;
      EXPECT_FALSE(text.starts_with(' ') || text.ends_with(' ')) << "text " << number;
      const bool several_lines = text.find('\r') != std::string::npos;
      EXPECT_EQ(several_lines, kMemoTexts.contains(number)) << "text " << number;
    }
    std::set<int> defined;
    // Scanning every number up to kLastTextNumber catches texts that a file defines but the
    // program never uses: the set of non-empty texts must equal kTextsInUse exactly.
    for (int number = 0; number <= kLastTextNumber; ++number) {
      if (!table.Texts[number].empty()) defined.insert(number);
    }
    EXPECT_EQ(defined, std::set<int>(kTextsInUse.begin(), kTextsInUse.end()));
    defined_per_file.push_back(defined);

    // Addresses that the program opens as they stand.
    static const std::regex kWebAddress(R"(https://[a-z0-9.-]+\.[a-z]+/[A-Za-z0-9/._-]*)");
    // Texts 3, 25 and 89 must each be a whole https address with a path, and text 4 a bare mail
    // address; regex_match needs the entire text to match, so any surrounding words fail.
    for (const int number : {3, 25, 89}) {
      EXPECT_TRUE(std::regex_match(table.Texts[number], kWebAddress)) << table.Texts[number];
    }
    EXPECT_TRUE(std::regex_match(table.Texts[4], std::regex(R"([a-z0-9.-]+@[a-z0-9.-]+\.[a-z]+)")))
        << table.Texts[4];
  }
}

TEST(ShippedLanguageFiles, GermanUmlautsAreSingleBytes) {
  QuTrans2 table;
  LoadLanguageFile(table, kProgramFolder + "Zelko.t00");
  // The loaded table must keep the file's single Windows-1252 byte for each umlaut, not a UTF-8
  // pair.
  EXPECT_EQ(table.Texts[69], "Bild hinzuf\xFCgen");
  // The literal is split because a hex escape takes every following hex digit: written as one
  // literal, \xE4c would be read as a single escape.
  EXPECT_NE(table.Texts[59].find("n\xE4"
                                 "chsten"),
            std::string::npos);
}

TEST(ShippedCategoryVariants, GermanEqualsTheDefinitionAndEnglishKeepsItsStructure) {
  // Group 1 is the run of leading dashes, group 2 the bracketed name and group 3 the rest of the
  // line; for "--[Tiere]animals" they are "--", "Tiere" and "animals".
  static const std::regex kLine(R"((-*)\[([^\]\[]+)\](.*))");
  const auto definitions = DefinitionFiles();
  // Without any definition file, the loop below would pass without checking anything.
  ASSERT_FALSE(definitions.empty());
  for (const std::string& definition : definitions) {
    SCOPED_TRACE(definition);
    // Drops the four characters ".def", so "pics.x.def" becomes the base "pics.x" that its
    // variants share.
    const std::string base = kExeDataFolder + definition.substr(0, definition.size() - 4);
    const std::string german = TempFolder::Read(kExeDataFolder + definition);
    EXPECT_EQ(TempFolder::Read(base + ".t00"), german);

    const std::string english = TempFolder::Read(base + ".t01");
    EXPECT_EQ(TextFault(english), "");
    const auto german_lines = Lines(german);
    const auto english_lines = Lines(english);
    // ASSERT returns from the whole test, so a line-count mismatch also stops the checks of any
    // later definitions; the line-by-line comparison needs equal counts.
    ASSERT_EQ(english_lines.size(), german_lines.size());
    for (std::size_t i = 0; i < german_lines.size(); ++i) {
      std::smatch de, en;
      ASSERT_TRUE(std::regex_match(german_lines[i], de, kLine)) << german_lines[i];
      ASSERT_TRUE(std::regex_match(english_lines[i], en, kLine)) << english_lines[i];
      // Only the bracketed name may differ between the languages; the depth and the text after the
      // bracket must match.
      EXPECT_EQ(en[1], de[1]) << "depth of line " << i + 1;
      EXPECT_EQ(en[3], de[3]) << "folder of line " << i + 1;
    }
  }
  // No variant without its definition file.
  for (const auto& entry : fs::directory_iterator(kExeDataFolder)) {
    const std::string name = entry.path().filename().string();
    if (!std::regex_match(name, std::regex(R"(pics\..*\.t0[0-9]+)"))) continue;
    // rfind strips the language suffix, so "pics.a.t01" must have "pics.a.def" beside it.
    EXPECT_TRUE(fs::exists(kExeDataFolder + name.substr(0, name.rfind('.')) + ".def")) << name;
  }
}

// Both help documents must pass the same byte check as the language files, declare windows-1252
// and end in "</html>" plus CR LF.
TEST(ShippedHelpDocuments, AreWindows1252HtmlWithWorkingContentsLinks) {
  for (const char* file : {"Zelko.c00", "Zelko.c01"}) {
    SCOPED_TRACE(file);
    const std::string html = TempFolder::Read(kProgramFolder + file);
    EXPECT_EQ(TextFault(html), "");
    EXPECT_NE(html.find("<meta charset=\"windows-1252\">"), std::string::npos);
    EXPECT_TRUE(html.ends_with("</html>\r\n"));
    std::set<std::string> ids;
    // All ids are collected before any link is checked, so links that point further down the
    // document are accepted.
    static const std::regex kId(R"re(id="([^"]+)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), kId);
         it != std::sregex_iterator(); ++it) {
      ids.insert((*it)[1]);
    }
    static const std::regex kLink(R"re(href="#([^"]+)")re");
    int links = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), kLink);
         it != std::sregex_iterator(); ++it, ++links) {
      EXPECT_TRUE(ids.contains((*it)[1])) << (*it)[1];
    }
    // Requires at least 14 internal links, so a contents list that lost its links fails even when
    // every link left still resolves.
    EXPECT_GE(links, 14);
  }
}

// A user's data folder prepared from the program folder, as the start-up prepares it.
TEST(ShippedLanguages, InstallAndSwitchThroughTheProgramsOwnSteps) {
  // Builds the user's data folder below a temporary local app data folder, with the program file
  // in the shipped program folder, and passes the settings file, owncats.dat and every definition
  // file to MigrateDefaultFiles.
  TempFolder home;
  FakePlatform platform;
  platform.program_file = kProgramFolder + "Zelko";
  platform.local_app_data = home.Path();
  ASSERT_TRUE(CreateDataFolder(platform, "Zelko"));
  const std::string data = GetDataFolder(platform, "Zelko");
  fs::create_directories(data + "ZelkoData/owncats");
  std::vector<std::string> defaults = {"Zelko.ini", "ZelkoData/owncats.dat"};
  for (const std::string& name : DefinitionFiles()) defaults.push_back("ZelkoData/" + name);
  MigrateDefaultFiles(platform, "Zelko", defaults);

  // Installing before InitTranslation means the table loads the working copy the installation has
  // just written; the checks below show that language 0 and its help document c00 were installed.
  InstallLanguageAtStart(platform);
  Translator translator(platform);
  translator.InitTranslation("Zelko");
  EXPECT_EQ(translator.GetText(0), "Deutsch");
  EXPECT_EQ(LanguageNames(translator), (std::vector<std::string>{"Deutsch", "English"}));
  EXPECT_EQ(TempFolder::Read(data + kHelpFileName), TempFolder::Read(kProgramFolder + "Zelko.c00"));

  // The name is given in lower case while the file's name is "English", so the match ignores case.
  ASSERT_TRUE(SwitchLanguage(platform, translator, "english"));
  EXPECT_EQ(translator.GetText(6), "Categories");
  EXPECT_EQ(ReadLanguageNumber(platform), 1);
  EXPECT_EQ(TempFolder::Read(data + kHelpFileName), TempFolder::Read(kProgramFolder + "Zelko.c01"));
  Catalogue catalogue;
  // The catalogue reads the definition files that the switch replaced with their English variants.
  LoadCatalogue(platform, catalogue);
  std::set<std::string> names;
  for (const CategoryNode& node : catalogue.Nodes) names.insert(node.Name);
  EXPECT_TRUE(names.contains("Animals"));
  EXPECT_FALSE(names.contains("Tiere"));

  ASSERT_TRUE(SwitchLanguage(platform, translator, "Deutsch"));
  LoadCatalogue(platform, catalogue);
  EXPECT_EQ(catalogue.Nodes.front().Name, "Smilies");
  EXPECT_EQ(translator.GetText(6), "Kategorien");
  EXPECT_EQ(ReadLanguageNumber(platform), 0);
}

}  // namespace
}  // namespace zelko
