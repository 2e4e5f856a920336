// The desktop backend's services that need no display: folders, the autostart entry, opening
// with the user's program, the mutex and the atoms across processes, the clock, and the
// window and key calls when there is no display at all.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "platform/Platform.h"
#include "platform/x11/AutostartEntry.h"
#include "tests/platform/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::TempFolder;

// Sets environment variables for one test and puts the old values back afterwards.
class Environment {
 public:
  // Restores in map order. Each name gets back the value it had before its first Set, even after
  // several Sets.
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  // A null value unsets the variable. Only the first Set for a name records the value to restore.
  void Set(const std::string& name, const std::optional<std::string>& value) {
    if (saved_.count(name) == 0) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

 private:
  // A variable that was unset is saved as nullopt, so that the destructor unsets it again.
  std::map<std::string, std::optional<std::string>> saved_;
};

class DesktopPlatform : public ::testing::Test {
 protected:
  // The platform member is built before this body runs, so the tests rely on the backend looking
  // up these variables at each call. The XDG folders are unset so that the fallbacks under HOME
  // apply. The runtime folder is made private (0700), which the mutex needs.
  DesktopPlatform() {
    env.Set("HOME", temp.Path() + "home");
    env.Set("XDG_DATA_HOME", std::nullopt);
    env.Set("XDG_CONFIG_HOME", std::nullopt);
    env.Set("XDG_RUNTIME_DIR", temp.Path() + "run");
    std::filesystem::create_directories(temp.Path() + "run");
    ::chmod((temp.Path() + "run").c_str(), 0700);
  }
  // Runs the probe as a separate process and returns its first line, or "(no answer)" after ten
  // seconds. The ChildProcess is killed when it goes out of scope, so a mutex probe holds the
  // mutex only until this returns.
  std::string Probe(const std::string& command, const std::string& name) {
    ChildProcess probe({ZELKO_PLATFORM_PROBE, command, name});
    return probe.ReadLine(10s).value_or("(no answer)");
  }

  TempFolder temp;
  Environment env;
  std::unique_ptr<Platform> platform = CreateDesktopPlatform();
};

// --- Folders

TEST_F(DesktopPlatform, LocalAppDataFollowsXdgDataHomeAndIsCreated) {
  env.Set("XDG_DATA_HOME", temp.Path() + "data//");
  // The doubled slash at the end becomes a single slash, and the folder is created.
  EXPECT_EQ(platform->LocalAppDataFolder(), temp.Path() + "data/");
  EXPECT_TRUE(std::filesystem::is_directory(temp.Path() + "data"));
}

TEST_F(DesktopPlatform, LocalAppDataFallsBackToHomeForARelativeXdgDataHome) {
  // A relative XDG_DATA_HOME is ignored in favour of HOME/.local/share.
  env.Set("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(platform->LocalAppDataFolder(), temp.Path() + "home/.local/share/");
  EXPECT_TRUE(std::filesystem::is_directory(temp.Path() + "home/.local/share"));
}

TEST_F(DesktopPlatform, NoLocalAppDataWithoutAUsableHome) {
  env.Set("HOME", std::nullopt);
  EXPECT_EQ(platform->LocalAppDataFolder(), std::nullopt);
  // A HOME that is a regular file counts as unusable, the same as an unset HOME.
  env.Set("HOME", temp.Write("home-is-a-file", "x"));
  EXPECT_EQ(platform->LocalAppDataFolder(), std::nullopt);
}

TEST_F(DesktopPlatform, ProgramFileIsThisTestProgram) {
  const std::string file = platform->ProgramFile();
  EXPECT_EQ(file.front(), '/');
  EXPECT_THAT(file, ::testing::EndsWith("/desktop_platform_tests"));
}

// --- Autostart entry

TEST_F(DesktopPlatform, AutostartEntryRoundTripWithBlanksInTheProgramPath) {
  // The program path contains a blank, so the Exec line must quote it.
  const std::string program = temp.Write("my apps/Zelko", "program");
  const std::string command = program + " /minime";
  EXPECT_EQ(platform->ReadAutostart("Zelko"), std::nullopt);
  platform->WriteAutostart("Zelko", command);

  const std::string entry = TempFolder::Read(temp.Path() + "home/.config/autostart/Zelko.desktop");
  EXPECT_THAT(entry, ::testing::StartsWith("[Desktop Entry]\n"));
  EXPECT_THAT(entry, ::testing::HasSubstr("\nType=Application\n"));
  EXPECT_THAT(entry, ::testing::HasSubstr("\nName=Zelko\n"));
  EXPECT_THAT(entry, ::testing::HasSubstr("\nExec=\"" + program + "\" /minime\n"));
  EXPECT_THAT(entry, ::testing::HasSubstr("\nX-GNOME-Autostart-enabled=true\n"));
  EXPECT_EQ(platform->ReadAutostart("Zelko"), command);

  // Writing again replaces the command instead of adding a second entry.
  platform->WriteAutostart("Zelko", program + " /other");
  EXPECT_EQ(platform->ReadAutostart("Zelko"), program + " /other");
  platform->RemoveAutostart("Zelko");
  EXPECT_EQ(platform->ReadAutostart("Zelko"), std::nullopt);
  platform->RemoveAutostart("Zelko");  // nothing to remove: no complaint
}

TEST_F(DesktopPlatform, AutostartFollowsXdgConfigHome) {
  env.Set("XDG_CONFIG_HOME", temp.Path() + "config");
  platform->WriteAutostart("Zelko", "/usr/bin/zelko /minime");
  EXPECT_TRUE(std::filesystem::exists(temp.Path() + "config/autostart/Zelko.desktop"));
}

TEST_F(DesktopPlatform, AutostartFailuresThrow) {
  // A regular file stands where the autostart folder belongs, so the write cannot create the
  // folder.
  temp.Write("home/.config/autostart", "a file where the folder belongs");
  EXPECT_THROW(platform->WriteAutostart("Zelko", "/x /minime"), std::runtime_error);
  env.Set("HOME", std::nullopt);
  EXPECT_THROW(platform->WriteAutostart("Zelko", "/x /minime"), std::runtime_error);
  // Reading without a HOME gives no entry, while writing without one throws.
  EXPECT_EQ(platform->ReadAutostart("Zelko"), std::nullopt);
}

TEST_F(DesktopPlatform, AutostartEntryThatCannotBeRemovedThrows) {
  // A non-empty folder under the entry's name cannot be removed as a file.
  temp.Write("home/.config/autostart/Zelko.desktop/blocker", "x");
  EXPECT_THROW(platform->RemoveAutostart("Zelko"), std::runtime_error);
}

TEST_F(DesktopPlatform, AutostartNameMustBeAPlainFileName) {
  EXPECT_THROW(platform->WriteAutostart("../Zelko", "/x"), std::runtime_error);
  EXPECT_EQ(platform->ReadAutostart("../Zelko"), std::nullopt);
  // Nothing may be written one level up from the autostart folder.
  EXPECT_FALSE(std::filesystem::exists(temp.Path() + "home/.config/Zelko.desktop"));
}

TEST_F(DesktopPlatform, AutostartEntriesOfOthersAreReadAsTheDesktopReadsThem) {
  // The cases cover blanks around '=', quotes removed on reading, CRLF line ends, and an Exec
  // outside [Desktop Entry] being ignored, which leaves an empty command. Hidden=true or
  // X-GNOME-Autostart-enabled=false read as no entry at all.
  const std::map<std::string, std::optional<std::string>> cases = {
      {"[Desktop Entry]\nExec = env A=1 \"/opt/my prog\" --x\n", "env A=1 /opt/my prog --x"},
      {"[Desktop Entry]\r\nExec=/bin/zelko /minime\r\n", "/bin/zelko /minime"},
      {"[Other]\nExec=/elsewhere\n[Desktop Entry]\nName=Zelko\n", ""},
      {"[Desktop Entry]\nExec=/bin/zelko\nHidden=true\n", std::nullopt},
      {"[Desktop Entry]\nExec=/bin/zelko\nX-GNOME-Autostart-enabled=false\n", std::nullopt},
  };
  for (const auto& [entry, command] : cases) {
    temp.Write("home/.config/autostart/Zelko.desktop", entry);
    EXPECT_EQ(platform->ReadAutostart("Zelko"), command) << entry;
  }
}

TEST(AutostartExecLine, QuotesAndEscapesAsTheDesktopEntryFormatAsks) {
  struct Case {
    std::string command;
    std::string exec;
  };
  // An argument with '$', '"', '\', '`' or ';' is quoted, and the escapes inside the quotes are
  // doubled again for the value's own string escaping. '%' is doubled without quoting. Two blanks
  // in a row keep an empty argument as "".
  const Case cases[] = {
      {"/usr/bin/zelko /minime", "/usr/bin/zelko /minime"},
      {"/opt/a$b/Zel\"ko /minime", R"("/opt/a\\$b/Zel\\"ko" /minime)"},
      {"/opt/back\\slash /minime", R"("/opt/back\\\\slash" /minime)"},
      {"/opt/100%/zelko", "/opt/100%%/zelko"},
      {"/opt/x;rm /y", R"("/opt/x;rm" /y)"},
      {"/opt/tick`id` x", R"("/opt/tick\\`id\\`" x)"},
      {"/opt/a  b", R"(/opt/a "" b)"},
  };
  // Each pair is also read back, so writing and reading agree.
  for (const auto& [command, exec] : cases) {
    EXPECT_EQ(x11::ExecValueOfCommand(command), exec) << command;
    EXPECT_EQ(x11::CommandOfExecValue(exec), command) << exec;
  }
}

// --- Shell open

TEST_F(DesktopPlatform, ShellOpenHandsTheTargetToXdgOpenAsOneArgumentWithoutAShell) {
  const std::string record = temp.Path() + "record";
  // The fake opener writes its argument count and each argument, separated by '|', to a temporary
  // file and then renames it. The test therefore never reads a half-written record.
  const std::string opener =
      temp.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + record + ".tmp'\n" +
                                     "mv '" + record + ".tmp' '" + record + "'\n");
  ::chmod(opener.c_str(), 0755);
  env.Set("PATH", temp.Path() + "bin:/usr/bin:/bin");
  const std::string injected = temp.Path() + "injected";
  // The target holds quotes, ';' and a command substitution, so any shell that interpreted it
  // would create the injected file.
  const std::string target = "mailto:a b'; touch " + injected + "; \"$(touch " + injected + ")\"";

  platform->ShellOpen(target);

  // Waits up to 500 × 10 ms = 5 s for the detached opener.
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(10ms);
  // "1|" proves the whole target arrived as exactly one argument.
  EXPECT_EQ(TempFolder::Read(record), "1|" + target + "|");
  EXPECT_FALSE(std::filesystem::exists(injected));
  // The opener runs detached: nothing is left for this process to reap.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
}

TEST_F(DesktopPlatform, ShellOpenWithoutAnOpenerDoesNothing) {
  // PATH points at a folder that does not exist, so no xdg-open can be found.
  env.Set("PATH", temp.Path() + "empty");
  platform->ShellOpen("https://example.org/");
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
}

// --- Mutex and atoms

TEST_F(DesktopPlatform, MutexExistsWhileAnyProcessHoldsIt) {
  // Starts as true so that the false below proves the call wrote it.
  bool existed = true;
  auto hold = platform->CreateMutex("ZelkoMutex", existed);
  ASSERT_NE(hold, nullptr);
  EXPECT_FALSE(existed);
  EXPECT_EQ(Probe("mutex", "ZelkoMutex"), "existed=1");

  bool again = false;
  // A second handle in the same process sees the mutex as existing, and both handles hold it.
  auto second = platform->CreateMutex("ZelkoMutex", again);
  EXPECT_TRUE(again);
  EXPECT_EQ(Probe("mutex", "OtherMutex"), "existed=0");

  // The mutex ends only once both handles are gone.
  hold.reset();
  second.reset();
  EXPECT_EQ(Probe("mutex", "ZelkoMutex"), "existed=0");
}

TEST_F(DesktopPlatform, MutexStaysAfterAHandOverAndEndsWithACrashedHolder) {
  // The probe holds the mutex first, as an old instance would.
  auto first = std::make_unique<ChildProcess>(
      std::vector<std::string>{ZELKO_PLATFORM_PROBE, "mutex", "ZelkoMutex"});
  ASSERT_EQ(first->ReadLine(10s), "existed=0");
  bool existed = false;
  auto hold = platform->CreateMutex("ZelkoMutex", existed);
  EXPECT_TRUE(existed);
  first->CloseInput();  // the old instance ends; the new one still holds the mutex
  EXPECT_EQ(first->Wait(10s), 0);
  EXPECT_EQ(Probe("mutex", "ZelkoMutex"), "existed=1");
  hold.reset();

  auto crashing = std::make_unique<ChildProcess>(
      std::vector<std::string>{ZELKO_PLATFORM_PROBE, "mutex", "ZelkoMutex"});
  ASSERT_EQ(crashing->ReadLine(10s), "existed=0");
  // The destructor kills the probe with SIGKILL, so its hold ends without any cleanup on its part.
  crashing.reset();  // killed
  hold = platform->CreateMutex("ZelkoMutex", existed);
  EXPECT_FALSE(existed);
}

TEST_F(DesktopPlatform, MutexNeedsAPrivateRuntimeFolder) {
  bool existed = false;
  // Another user's folder planted under the expected name is not used.
  std::filesystem::create_directories(temp.Path() + "elsewhere");
  // A symlink at the runtime folder's expected path is refused, both for the mutex and for atoms.
  std::filesystem::create_directory_symlink(temp.Path() + "elsewhere", temp.Path() + "run/zelko");
  EXPECT_EQ(platform->CreateMutex("ZelkoMutex", existed), nullptr);
  platform->AddAtom("Zelko_CloseYourself");
  EXPECT_FALSE(platform->FindAtom("Zelko_CloseYourself"));
  EXPECT_TRUE(std::filesystem::is_empty(temp.Path() + "elsewhere"));

  std::filesystem::remove(temp.Path() + "run/zelko");
  // A real folder that others can write to (0777) is refused as well.
  std::filesystem::create_directory(temp.Path() + "run/zelko");
  ::chmod((temp.Path() + "run/zelko").c_str(), 0777);
  EXPECT_EQ(platform->CreateMutex("ZelkoMutex", existed), nullptr);

  ::chmod((temp.Path() + "run/zelko").c_str(), 0700);
  // A name containing '/' is refused even in a private folder.
  EXPECT_EQ(platform->CreateMutex("a/b", existed), nullptr);
  EXPECT_NE(platform->CreateMutex("ZelkoMutex", existed), nullptr);
}

TEST_F(DesktopPlatform, WithoutXdgRuntimeDirAPrivateFolderInTmpIsUsed) {
  env.Set("XDG_RUNTIME_DIR", std::nullopt);
  // The process id in the name keeps runs in parallel apart in the shared /tmp.
  const std::string name = "ZelkoTestMutex" + std::to_string(::getpid());
  bool existed = true;
  auto hold = platform->CreateMutex(name, existed);
  ASSERT_NE(hold, nullptr);
  EXPECT_FALSE(existed);
  const std::string folder = "/tmp/zelko-" + std::to_string(::geteuid());
  struct stat info {};
  // lstat ensures the folder is a real directory and not a symlink to one.
  ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(std::filesystem::exists(folder + "/" + name + ".lock"));
  hold.reset();
  // /tmp outlives the test folder, so the lock and guard files are removed here.
  std::filesystem::remove(folder + "/" + name + ".lock");
  std::filesystem::remove(folder + "/" + name + ".guard");
}

// Atoms added by one process are found by another, and deleting one is seen across processes too.
TEST_F(DesktopPlatform, AtomsAreSharedBetweenProcesses) {
  EXPECT_EQ(Probe("atom", "Zelko_CloseYourself"), "found=0");
  EXPECT_EQ(Probe("addatom", "Zelko_CloseYourself"), "added");
  EXPECT_TRUE(platform->FindAtom("Zelko_CloseYourself"));
  EXPECT_TRUE(platform->FindAtom("ZELKO_closeyourself"));  // atoms ignore case
  platform->DeleteAtom("Zelko_CloseYourself");
  EXPECT_FALSE(platform->FindAtom("Zelko_CloseYourself"));
  EXPECT_EQ(Probe("atom", "Zelko_CloseYourself"), "found=0");
  platform->AddAtom("Zelko_CloseYourself");
  EXPECT_EQ(Probe("atom", "Zelko_CloseYourself"), "found=1");
  // Broadcasting under the atom's name leaves the atom in place.
  platform->BroadcastNullMessage("Zelko_CloseYourself");
  EXPECT_TRUE(platform->FindAtom("Zelko_CloseYourself"));
}

TEST_F(DesktopPlatform, AtomNamesThatAreNoFileNamesAreNeverFound) {
  // Names that are empty, dots or contain '/' are never stored as files, so nothing escapes the
  // runtime folder.
  for (const char* name : {"", ".", "..", "../escape", "a/b"}) {
    platform->AddAtom(name);
    EXPECT_FALSE(platform->FindAtom(name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(temp.Path() + "run/escape"));
}

// --- Clock

TEST_F(DesktopPlatform, TickCountMovesWithSleep) {
  const std::uint32_t start = platform->TickCount();
  platform->Sleep(30);
  // Unsigned subtraction gives the right difference even when the 32-bit count wraps. The upper
  // bound catches a clock counting in the wrong unit.
  const std::uint32_t elapsed = platform->TickCount() - start;
  EXPECT_GE(elapsed, 30u);
  EXPECT_LT(elapsed, 5000u);
}

// --- Without a display

TEST_F(DesktopPlatform, WindowAndKeyCallsDoNothingWithoutADisplay) {
  // Covers both no DISPLAY at all and a DISPLAY naming a display the test expects no server on,
  // with a fresh platform built after each is set.
  for (const std::optional<std::string>& display : {std::optional<std::string>(), {":4711"}}) {
    env.Set("DISPLAY", display);
    auto fresh = CreateDesktopPlatform();
    EXPECT_EQ(fresh->FindWindowByClass("Msgcompose"), kNullWindow);
    EXPECT_FALSE(fresh->IsIconic(42));
    fresh->RestoreWindow(42);
    fresh->BringWindowToTop(42);
    // Each call gives its neutral value: no window, no key (0xFFFF, 0), no hot key and no event
    // descriptor (-1).
    EXPECT_EQ(fresh->VkKeyScan('a'), 0xFFFF);
    EXPECT_EQ(fresh->MapVirtualKey(0x41), 0);
    fresh->KeyEvent(0x41, 0x1E, 0);
    EXPECT_FALSE(fresh->RegisterHotKey(1, kHotKeyControl | kHotKeyAlt, 'S'));
    EXPECT_EQ(fresh->EventFileDescriptor(), -1);
    fresh->DispatchEvents();
  }
}

}  // namespace
}  // namespace zelko
