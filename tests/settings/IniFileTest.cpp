/*
 * Checks the INI reader and writer against the rules the settings code relies on: names matched
 * without case and outer blanks, integers only from a whole decimal value, booleans as non-zero
 * integers, missing files reading as empty, and writes that change only the affected line. Each
 * test builds its file in a fresh temporary folder, loads it or writes through WriteIniString, and
 * compares read values or the exact bytes on disk.
 */
#include "settings/IniFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

class IniFileTest : public ::testing::Test {
 protected:
  // Writes the bytes as the test file and loads it.
  IniFile LoadBytes(const std::string& bytes) { return IniFile::Load(Write(bytes)); }
  // Overwrites the same test.ini on each call, so table-driven tests reuse one path.
  std::string Write(const std::string& bytes) { return folder_.Write("test.ini", bytes); }
  std::string FilePath() const { return folder_.Path() + "test.ini"; }
  std::string FileBytes() const { return test::TempFolder::Read(FilePath()); }

  test::TempFolder folder_;
};

// Mixed line ends, blanks, a key before any section, a repeated section and a last line
// without a line end.
const std::string kSample =
    "; settings\r\n"
    "orphan=before any section\r\n"
    "[ Main ]\r\n"
    "Key=Value\r\n"
    "  spaced\t =  \t value with  inner  blanks \t \r\n"
    "empty=\r\n"
    "no equals sign here\n"
    "key=second of the same key\n"
    "[main]\n"
    "other=in a repeated section\n"
    "[Other]\n"
    "bytes=\xE4\xF6\xFC|\x01\n"
    "eq=a=b";

TEST_F(IniFileTest, ReadsStringsWithProfileRules) {
  const IniFile file = LoadBytes(kSample);
  struct Case {
    const char* section;
    const char* key;
    std::string expected;
  };
  const Case cases[] = {
      {"Main", "Key", "Value"},
      {"MAIN", "kEY", "Value"},                         // names match without case
      {" main\t", " key ", "Value"},                    // blanks around asked names are dropped
      {"main", "spaced", "value with  inner  blanks"},  // only the outer blanks go
      {"main", "empty", ""},                            // present but empty: not the default
      {"main", "missing", "default"},
      {"main", "other", "default"},  // the repeated section does not count
      {"missing", "key", "default"},
      {"other", "bytes", "\xE4\xF6\xFC|\x01"},  // bytes pass unchanged
      {"other", "eq", "a=b"},                   // the first '=' splits; last line unended
      {"", "orphan", "default"},                // keys before any section belong nowhere
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    // The default is passed so that a missing or uncounted entry shows as "default", which the
    // present but empty key must not give.
    EXPECT_EQ(file.ReadString(c.section, c.key, "default"), c.expected);
  }
}

TEST_F(IniFileTest, ReadsIntegersOnlyWhenTheWholeValueIsADecimalNumber) {
  struct Case {
    const char* value;
    std::int32_t expected;
  };
  // -1 is the default, so each case expecting it is a rejected value; "2147483648", for example,
  // is one past INT32_MAX and falls back.
  const Case cases[] = {
      {"42", 42},
      {"-300", -300},
      {"+7", 7},
      {"  12\t", 12},
      {"007", 7},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"", -1},
      {"12abc", -1},
      {"abc", -1},
      {"1.5", -1},
      {"0x10", -1},
      {"1 2", -1},
      {"-", -1},
      {"+", -1},
      {"+-5", -1},
      {"--5", -1},
      {"2147483648", -1},
      {"-2147483649", -1},
      {"99999999999999999999", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("value '") + c.value + "'");
    // Each value is the only key of section s and is read back with default -1.
    const IniFile file = LoadBytes(std::string("[s]\r\nn=") + c.value + "\r\n");
    EXPECT_EQ(file.ReadInteger("s", "n", -1), c.expected);
  }
  // A section without the key gives the default, here 77.
  EXPECT_EQ(LoadBytes("[s]\r\n").ReadInteger("s", "n", 77), 77);
}

TEST_F(IniFileTest, ReadsBooleansAsNonZeroIntegers) {
  struct Case {
    const char* value;
    bool when_default_false;
    bool when_default_true;
  };
  // Any integer other than zero is true; a value that is no integer, such as "yes" or an empty
  // one, gives the default, so those cases differ between the two columns.
  const Case cases[] = {
      {"1", true, true},    {"0", false, false},   {"-1", true, true}, {"2", true, true},
      {"yes", false, true}, {"true", false, true}, {"", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("value '") + c.value + "'");
    const IniFile file = LoadBytes(std::string("[s]\nb=") + c.value + "\n");
    EXPECT_EQ(file.ReadBool("s", "b", false), c.when_default_false);
    EXPECT_EQ(file.ReadBool("s", "b", true), c.when_default_true);
  }
  // An empty file has no section, so both defaults come back.
  const IniFile empty = LoadBytes("");
  EXPECT_FALSE(empty.ReadBool("s", "b", false));
  EXPECT_TRUE(empty.ReadBool("s", "b", true));
}

TEST_F(IniFileTest, MissingOrUnreadableFileReadsAsEmpty) {
  EXPECT_EQ(IniFile::Load(folder_.Path() + "none.ini").ReadString("s", "k", "d"), "d");
  // A folder bearing the file's name cannot be read as a file and still yields the default 5.
  std::filesystem::create_directory(folder_.Path() + "folder.ini");
  EXPECT_EQ(IniFile::Load(folder_.Path() + "folder.ini").ReadInteger("s", "k", 5), 5);
}

TEST_F(IniFileTest, WriteChangesOnlyTheKeyLine) {
  const std::string before =
      "; comment line\r\n"
      "[Other]\n"
      "xpos=1\n"
      "\n"
      "[ZELKO]\r\n"
      "  XPos =  5  \r\n"
      "unknown = kept  \r\n"
      "ypos=7\n"
      "language=1";
  Write(before);
  IniFile file = IniFile::Load(FilePath());
  // Section and key are matched without case, so "Zelko"/"xpos" finds "[ZELKO]" and "  XPos ".
  file.SetInteger("Zelko", "xpos", -300);
  file.SetString("zelko", "YPOS", "8");
  file.SetString("zelko", "Language", "2");  // the last line gets a line end of its own
  file.Save();
  // Untouched lines keep their bytes and LF ends; each rewritten line is built fresh as key=value
  // with CRLF, dropping the old blanks but keeping the file's spelling of the key.
  EXPECT_EQ(FileBytes(),
            "; comment line\r\n"
            "[Other]\n"
            "xpos=1\n"
            "\n"
            "[ZELKO]\r\n"
            "XPos=-300\r\n"  // the key keeps its spelling in the file
            "unknown = kept  \r\n"
            "ypos=8\r\n"
            "language=2\r\n");
}

TEST_F(IniFileTest, WriteOfARepeatedKeyChangesTheFirst) {
  Write("[s]\nk=1\nk=2\n");
  WriteIniString(FilePath(), "S", "K", "3");
  // Only the first k is rewritten, and only that line changes its end to CRLF.
  EXPECT_EQ(FileBytes(), "[s]\nk=3\r\nk=2\n");
}

TEST_F(IniFileTest, NewKeyGoesAfterTheLastKeyOfItsSectionNewSectionAtTheEnd) {
  struct Case {
    const char* name;
    const char* section;
    std::string before;
    std::string after;
  };
  // A new key goes right after the section's last key line, or its head when it has none, ahead of
  // comments and blank lines; a new section is appended after a blank line, none being added when
  // the file is empty or already ends in one.
  const Case cases[] = {
      {"key before blank line and next section", "A", "[a]\r\nx=1\r\n; note\r\n\r\n[b]\r\ny=2\r\n",
       "[a]\r\nx=1\r\nnew=v\r\n; note\r\n\r\n[b]\r\ny=2\r\n"},
      {"key in section without keys", "A", "[a]\n\n[b]\n", "[a]\nnew=v\r\n\n[b]\n"},
      {"key after last line without line end", "A", "[b]\n[a]\nx=1", "[b]\n[a]\nx=1\r\nnew=v\r\n"},
      {"key in first of repeated sections", "A", "[a]\nx=1\n[A]\ny=2\n",
       "[a]\nx=1\nnew=v\r\n[A]\ny=2\n"},
      {"section after a section", "Zelko", "[a]\r\nx=1\r\n",
       "[a]\r\nx=1\r\n\r\n[Zelko]\r\nnew=v\r\n"},
      {"section after a blank line", "Zelko", "[a]\nx=1\n\n", "[a]\nx=1\n\n[Zelko]\r\nnew=v\r\n"},
      {"section after last line without line end", "Zelko", "x=1",
       "x=1\r\n\r\n[Zelko]\r\nnew=v\r\n"},
      {"section in empty file", "Zelko", "", "[Zelko]\r\nnew=v\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.before);
    WriteIniString(FilePath(), c.section, "new", "v");
    EXPECT_EQ(FileBytes(), c.after);
  }
}

TEST_F(IniFileTest, WriteCreatesAMissingFile) {
  const std::string path = folder_.Path() + "new.ini";
  // Loading a missing path gives empty content, which Save then creates as a file.
  IniFile file = IniFile::Load(path);
  file.SetInteger("Zelko", "xpos", 10);
  file.SetBool("Zelko", "on", true);
  file.SetBool("Zelko", "off", false);
  file.Save();
  // Booleans are stored as 1 and 0.
  EXPECT_EQ(test::TempFolder::Read(path), "[Zelko]\r\nxpos=10\r\non=1\r\noff=0\r\n");
}

TEST_F(IniFileTest, WrittenValuesReadBackUnchanged) {
  IniFile file = IniFile::Load(FilePath());
  file.SetString("s", "bytes", "\xE4\x80\xFF \x7F");
  file.SetInteger("s", "min", INT32_MIN);
  file.SetBool("s", "flag", false);
  // Later reads of the same object see the changes before saving.
  EXPECT_EQ(file.ReadInteger("s", "min", 0), INT32_MIN);
  file.Save();
  const IniFile reread = IniFile::Load(FilePath());
  // Bytes above 0x7F and control characters survive the write and reload unchanged.
  EXPECT_EQ(reread.ReadString("s", "bytes", ""), "\xE4\x80\xFF \x7F");
  EXPECT_EQ(reread.ReadInteger("s", "min", 0), INT32_MIN);
  EXPECT_FALSE(reread.ReadBool("s", "flag", true));
}

TEST_F(IniFileTest, ReadsManySectionsFromOneLoad) {
  std::string bytes;
  // 501 sections, numbered 0 to 500.
  for (int n = 0; n <= 500; ++n) {
    bytes += "[" + std::to_string(n) + "]\r\nname=Mail " + std::to_string(n) + "\r\n";
  }
  const IniFile file = LoadBytes(bytes);
  std::filesystem::remove(FilePath());  // every read below works on the loaded content
  // Keys are asked for as "NAME" to check that case is ignored across many sections.
  for (int n = 0; n <= 500; n += 50) {
    EXPECT_EQ(file.ReadString(std::to_string(n), "NAME", ""), "Mail " + std::to_string(n));
  }
}

TEST_F(IniFileTest, WriteIntoMissingFolderThrowsAndLeavesNothing) {
  const std::string folder = folder_.Path() + "missing";
  EXPECT_THROW(WriteIniString(folder + "/a.ini", "s", "k", "v"), std::system_error);
  // The failed write must not create the folder on the way.
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(IniFileTest, FileThatCouldNotBeReadIsNeverOverwritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads files without read permission";
  Write("[Zelko]\r\nlanguage=1\r\n");
  // Write-only permission makes Load unable to read the file; Save must then throw rather than
  // replace content it never read.
  std::filesystem::permissions(FilePath(), std::filesystem::perms::owner_write);
  IniFile file = IniFile::Load(FilePath());
  file.SetInteger("Zelko", "xpos", 5);
  EXPECT_THROW(file.Save(), std::system_error);
  // Read permission is restored only so that the test can check the bytes.
  std::filesystem::permissions(FilePath(), std::filesystem::perms::owner_read);
  EXPECT_EQ(FileBytes(), "[Zelko]\r\nlanguage=1\r\n");
}

TEST_F(IniFileTest, RejectsWhatALineCannotHold) {
  IniFile file = LoadBytes("[s]\r\nk=1\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  // Each entry would break the line format: a line break in any part, an '=' in a key, or a key
  // starting with '[' after blanks that would read back as a section head.
  const Case cases[] = {
      {"s", "k", "1\r\nevil=1"}, {"s", "k", "1\n"}, {"s\n", "k", "1"}, {"s", "k\r", "1"},
      {"s", "a=b", "1"},         {"s", "[t]", "1"}, {"s", " [t", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key + "/" + c.value);
    EXPECT_THROW(file.SetString(c.section, c.key, c.value), std::invalid_argument);
  }
  // Rejected calls leave the loaded bytes as they were.
  EXPECT_EQ(file.Bytes(), "[s]\r\nk=1\r\n");
}

}  // namespace
}  // namespace zelko
