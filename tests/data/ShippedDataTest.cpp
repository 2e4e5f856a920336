// The data the build lays out in the program folder, checked the way the program reads it:
// default files copied into a fresh data folder, the catalogue loaded from them, every
// category's pictures listed and their PNG headers decoded, the mail-definition list and the
// settings file read through the ini reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/MyTricks.h"
#include "app/StartSequence.h"
#include "library/Catalogue.h"
#include "library/PicturePages.h"
#include "mail/Maildefs.h"
#include "platform/fake/FakePlatform.h"
#include "settings/IniFile.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// ZELKO_PROGRAM_DIR comes from the build as a string literal. The appended slash lets file names
// be joined directly.
const std::string kProgramFolder = ZELKO_PROGRAM_DIR "/";
const std::string kExeDataFolder = kProgramFolder + "ZelkoData/";
// The three built-in definition files. Together, their lines make up every built-in catalogue
// node.
const std::vector<std::string> kDefinitionFiles = {"pics.1share.def", "pics.full.def",
                                                   "pics.fullenhanced.def"};

struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Reads four bytes, most significant first, so the caller must ensure at + 4 <= size. For example,
// bytes 00 00 00 0D give 13.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The size from the PNG signature and the IHDR chunk that must follow it; nothing when the file
// is no PNG.
std::optional<PngSize> ReadPngSize(const std::string& file) {
  const std::string bytes = TempFolder::Read(file);
  static const std::string kSignature = "\x89PNG\r\n\x1a\n";
  // 33 bytes is 8 for the signature, 4 for the length, 4 for the type, 13 of IHDR data and 4 for
  // the CRC. Checking the size first keeps every read in range, and width and height then sit at
  // offsets 16 and 20.
  if (bytes.size() < 33 || bytes.compare(0, 8, kSignature) != 0 || BigEndian32(bytes, 8) != 13 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return std::nullopt;
  }
  return PngSize{BigEndian32(bytes, 16), BigEndian32(bytes, 20)};
}

// Splits on CRLF only, so a lone CR or LF stays inside a line. A final CRLF adds no empty line
// because the loop stops once start reaches the end. For example, "a\r\nb\r\n" gives {"a", "b"}
// and "a\r\n\r\n" gives {"a", ""}.
std::vector<std::string> SplitCrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Bytes that Windows-1252 leaves undefined, and the lead and trail bytes of a two-byte UTF-8
// letter such as "ü" (C3 BC), which in Windows-1252 would read as two wrong characters.
std::string EncodingFault(const std::string& bytes) {
  // Returns the first fault with its byte offset, or an empty string. Callers compare the result
  // with "" so the message appears in the failure output.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) {
      return "undefined Windows-1252 byte at " + std::to_string(i);
    }
    // Among bytes below 0x20 only CR and LF pass, so tabs and NUL bytes are faults.
    if (byte < 0x20 && byte != '\r' && byte != '\n') return "control byte at " + std::to_string(i);
    const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    // Any byte from C2 to F4 followed by one from 80 to BF is flagged, so shipped files must avoid
    // such pairs altogether.
    if (byte >= 0xC2 && byte <= 0xF4 && next >= 0x80 && next <= 0xBF) {
      return "UTF-8 sequence at " + std::to_string(i);
    }
  }
  return {};
}

TEST(ShippedDefinitionFiles, AreWindows1252TextWithCrLfAndOneCategoryPerLine) {
  // Optional leading dashes give the depth, then comes a bracketed name without nested brackets,
  // then a lowercase folder name, for example "--[Name]pics_2".
  static const std::regex kLine(R"(-*\[[^\]\[]+\][a-z0-9_]+)");
  for (const std::string& name : kDefinitionFiles) {
    SCOPED_TRACE(name);
    const std::string bytes = TempFolder::Read(kExeDataFolder + name);
    ASSERT_FALSE(bytes.empty());
    // The file must end in CRLF. Taking the last two bytes is in range because an empty file was
    // already refused.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // A single stray CR or LF makes these counts differ.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
              std::count(bytes.begin(), bytes.end(), '\r'));
    EXPECT_EQ(EncodingFault(bytes), "");
    const auto lines = SplitCrLfLines(bytes);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().front(), '-') << "a file starts at the top level";
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_TRUE(std::regex_match(lines[i], kLine)) << "line " << i + 1 << ": " << lines[i];
      if (i > 0) {
        // The position of '[' equals the number of leading dashes. A line may go at most one level
        // deeper than the line before, so "-[a]x" followed by "---[b]y" fails.
        const auto depth = lines[i].find('[');
        EXPECT_LE(depth, lines[i - 1].find('[') + 1) << "line " << i + 1 << " skips a level";
      }
    }
  }
}

TEST(ShippedDefinitionFiles, GermanNamesCarryTheirUmlautsAsWindows1252Bytes) {
  const std::string bytes = TempFolder::Read(kExeDataFolder + "pics.1share.def");
  // These names must appear as single Windows-1252 bytes, not as UTF-8 sequences.
  EXPECT_NE(bytes.find("[Fr\xF6hlich]"), std::string::npos);
  EXPECT_NE(bytes.find("[W\xFCtend]"), std::string::npos);
}

// A data folder prepared as the start-up prepares it, from the program folder's default files.
class ShippedCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    // program_file points into the real program folder, so PrepareDataFolder copies the shipped
    // defaults. local_app_data is a fresh temporary folder, so each test starts with no data
    // folder.
    platform.program_file = kProgramFolder + kAppName;
    platform.local_app_data = home.Path();
    PrepareDataFolder(platform);
    // Read only after PrepareDataFolder has run.
    data_folder = GetDataFolder(platform, kAppName);
  }

  TempFolder home;
  FakePlatform platform;
  std::string data_folder;
};

TEST_F(ShippedCatalogue, DefaultFilesReachTheDataFolder) {
  for (const char* file :
       {"Zelko.ini", "zelko.maildef.ini", "ZelkoData/owncats.dat", "ZelkoData/pics.1share.def",
        "ZelkoData/pics.full.def", "ZelkoData/pics.fullenhanced.def"}) {
    EXPECT_TRUE(fs::is_regular_file(data_folder + file)) << file;
  }
  // The list of the user's own categories ships empty.
  EXPECT_EQ(fs::file_size(data_folder + "ZelkoData/owncats.dat"), 0u);
}

TEST_F(ShippedCatalogue, EveryCategoryIsAFolderOfReadable64PixelPictures) {
  Catalogue catalogue;
  LoadCatalogue(platform, catalogue);

  std::size_t definition_lines = 0;
  for (const std::string& name : kDefinitionFiles) {
    definition_lines += SplitCrLfLines(TempFolder::Read(kExeDataFolder + name)).size();
  }
  // Each definition line becomes one node, so the node count equals the line count summed over the
  // three files. LastBuiltInIndex is the last of these nodes.
  ASSERT_EQ(catalogue.Nodes.size(), definition_lines);
  EXPECT_EQ(catalogue.LastBuiltInIndex, static_cast<int>(definition_lines) - 1);

  static const std::regex kPictureName("[a-z0-9_]+\\.png");
  std::size_t pictures_total = 0;
  for (std::size_t i = 0; i < catalogue.Nodes.size(); ++i) {
    const std::string& folder = catalogue.CategoryFolders[i];
    SCOPED_TRACE(catalogue.Nodes[i].Name + " in " + folder);
    EXPECT_FALSE(catalogue.Nodes[i].Name.empty());
    // rfind(prefix, 0) == 0 tests that the folder starts with the program's ZelkoData folder.
    // Built-in pictures are read there, not from the copied data folder.
    ASSERT_EQ(folder.rfind(kExeDataFolder, 0), 0u);
    ASSERT_TRUE(FolderExists(folder));
    const auto pictures = ListPictures(platform, folder);
    EXPECT_FALSE(pictures.empty());
    pictures_total += pictures.size();
    for (const std::string& picture : pictures) {
      EXPECT_TRUE(std::regex_match(picture, kPictureName)) << picture;
      const auto size = ReadPngSize(folder + picture);
      ASSERT_TRUE(size.has_value()) << picture;
      EXPECT_EQ(size->width, 64u) << picture;
      EXPECT_EQ(size->height, 64u) << picture;
    }
  }
  EXPECT_GE(pictures_total, 300u);
}

TEST_F(ShippedCatalogue, NoPictureFolderIsLeftOutOfTheCatalogue) {
  Catalogue catalogue;
  LoadCatalogue(platform, catalogue);
  std::set<fs::path> categories;
  for (const std::string& folder : catalogue.CategoryFolders) {
    // Category folders end in a slash, which is why folder + picture works. parent_path strips
    // that slash, so ".../ZelkoData/happy/" becomes ".../ZelkoData/happy", which compares equal to
    // a picture's parent_path.
    categories.insert(fs::path(folder).parent_path());
  }
  for (const auto& entry : fs::recursive_directory_iterator(kExeDataFolder)) {
    // PNGs directly in the data subfolder serve the page template, not a category.
    if (entry.path().extension() != ".png" ||
        entry.path().parent_path() == fs::path(kExeDataFolder + "data")) {
      continue;
    }
    EXPECT_TRUE(categories.contains(entry.path().parent_path())) << entry.path();
  }
}

TEST(ShippedMailDefinitions, LoadWithEveryEntryNamed) {
  const std::string path = kProgramFolder + kMailDefsFileName;
  const std::string bytes = TempFolder::Read(path);
  EXPECT_EQ(EncodingFault(bytes), "");
  const auto lines = SplitCrLfLines(bytes);
  const auto sections = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    // A section header is a bracketed number such as "[12]". The regex is rebuilt for every line.
    return std::regex_match(line, std::regex(R"(\[[0-9]+\])"));
  });

  MailDefs defs;
  defs.LoadMailDefs(path);
  EXPECT_TRUE(defs.MailDefsValid);
  EXPECT_EQ(defs.MailDefsVersion, "1");
  ASSERT_EQ(static_cast<long>(defs.MailDefList.size()), sections);

  // Every entry that names a window class must use exactly this key string as InsertKeys.
  const std::string ctrl_v = "\xFCv\xFD";
  std::set<std::string> classes;
  std::set<std::string> editions;
  bool clipboard_entry = false;
  for (const MailDef& def : defs.MailDefList) {
    SCOPED_TRACE(def.Name);
    EXPECT_FALSE(def.Language.empty());
    clipboard_entry = clipboard_entry || def.Name == "other / copy to clipboard";
    if (def.WindowClass.empty()) {
      // Clipboard only: nothing is typed into whatever window has the focus.
      EXPECT_EQ(def.InsertKeys, "");
      EXPECT_EQ(def.ToHtmlKeys, "");
      continue;
    }
    classes.insert(def.WindowClass);
    // insert().second is false for a repeat, so each combination of class, role and language may
    // appear only once.
    EXPECT_TRUE(editions.insert(def.WindowClass + "/" + def.WindowRole + "/" + def.Language).second)
        << "window used twice for one edition";
    EXPECT_EQ(def.InsertKeys, ctrl_v);
    EXPECT_EQ(def.ToHtmlKeys.find('|'), std::string::npos) << "a token left unreplaced";
  }
  EXPECT_TRUE(clipboard_entry);
  for (const char* required : {"Msgcompose", "evolution", "kmail", "geary"}) {
    EXPECT_TRUE(classes.contains(required)) << required;
  }
}

TEST(ShippedSettingsFile, HoldsTheDocumentedDefaults) {
  const std::string path = kProgramFolder + "Zelko.ini";
  EXPECT_EQ(EncodingFault(TempFolder::Read(path)), "");
  const IniFile ini = IniFile::Load(path);
  const struct {
    const char* key;
    std::int32_t value;
  } kDefaults[] = {{"xpos", 10},   {"ypos", 10},         {"width", 750},       {"height", 490},
                   {"version", 0}, {"WelcomeScreen", 1}, {"chosenMailDef", 0}, {"language", 0}};
  for (const auto& [key, value] : kDefaults) {
    // The default -12345 cannot be mistaken for a real setting, so a missing key fails instead of
    // passing as 0.
    EXPECT_EQ(ini.ReadInteger("Zelko", key, -12345), value) << key;
  }
}

TEST(ShippedPageParts, HeadOpensTheBodyAndTemplateFindsItsGraphics) {
  const std::string head = TempFolder::Read(kExeDataFolder + "base.dat");
  EXPECT_NE(head.find("<body "), std::string::npos);
  EXPECT_NE(head.find("charset=windows-1252"), std::string::npos);
  // The program closes the paragraph and the page after the pictures.
  EXPECT_GT(head.rfind("<p"), head.find("<body "));

  const std::string template_folder = kExeDataFolder + "data/";
  const std::string page = TempFolder::Read(template_folder + "template.tpl");
  for (const char* placeholder : {"[TITLE]", "[TEXT]", "[DATADIR]", "[BOTTOMTEXT]"}) {
    EXPECT_NE(page.find(placeholder), std::string::npos) << placeholder;
  }
  // Captures everything after [DATADIR] up to the next double quote, which is a file name inside
  // an attribute value. Each such file must be a readable PNG in the template folder.
  const std::regex graphic(R"re(\[DATADIR\]([^"]+))re");
  int graphics = 0;
  // graphics advances together with the iterator, so it counts every match.
  for (auto it = std::sregex_iterator(page.begin(), page.end(), graphic);
       it != std::sregex_iterator(); ++it, ++graphics) {
    EXPECT_TRUE(ReadPngSize(template_folder + (*it)[1].str()).has_value()) << (*it)[1];
  }
  EXPECT_GT(graphics, 0);
}

TEST(ShippedIcons, ComeInTheSizesTheWindowAndTrayUse) {
  // An ASSERT failure inside this void lambda returns only from the current call. The remaining
  // sizes of that stem are skipped, but the next check call still runs.
  const auto check = [](const std::string& stem, std::initializer_list<std::uint32_t> sizes) {
    for (const std::uint32_t size : sizes) {
      const std::string file =
          kProgramFolder + "icons/" + stem + "-" + std::to_string(size) + ".png";
      const auto read = ReadPngSize(file);
      ASSERT_TRUE(read.has_value()) << file;
      EXPECT_EQ(read->width, size) << file;
      EXPECT_EQ(read->height, size) << file;
    }
  };
  check("zelko", {16, 22, 24, 32, 48, 64, 128, 256});
  // The blinking icon is checked only in the sizes 16 and 48.
  check("zelko-blink", {16, 48});
}

TEST(ShippedLicences, NameTheSourcesOfThePictures) {
  const std::string sources = TempFolder::Read(kProgramFolder + "licenses/picture-sources.txt");
  // Both the picture source and its licence must be named in the list of sources.
  EXPECT_NE(sources.find("emoji-datasource-google"), std::string::npos);
  EXPECT_NE(sources.find("Apache License 2.0"), std::string::npos);
  EXPECT_NE(TempFolder::Read(kProgramFolder + "licenses/Apache-2.0-noto-emoji.txt")
                .find("Apache License"),
            std::string::npos);
  EXPECT_NE(
      TempFolder::Read(kProgramFolder + "licenses/MIT-emoji-datasource.txt").find("MIT License"),
      std::string::npos);
}

}  // namespace
}  // namespace zelko
