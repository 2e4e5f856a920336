// A language file of 200 MB (the texts at its start, then nothing but zero bytes, written
// sparse so that the test stays quick): the texts at its start are there, the load says what
// went wrong, and memory stays bounded; the language list reads only the names.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <system_error>

#include "localisation/LanguageChoice.h"
#include "localisation/TQuTrans2.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

constexpr std::uintmax_t kFileBytes = 200ull * 1024 * 1024;
// Far below the file's size, far above what the texts need with the sanitizers' overhead.
constexpr long kMostExtraKilobytes = 160 * 1024;

// Peak resident memory in kilobytes of a child that runs the body (which must return 0).
long PeakKilobytesOf(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the child failed";
    return -1;
  }
  return usage.ru_maxrss;
}

TEST(BigLanguageFile, StartIsReadInBoundedMemoryAndTheFailureIsReported) {
  test::TempFolder temp;
  FakePlatform platform;
  platform.local_app_data = temp.Path() + "appdata/";
  platform.program_file = temp.Path() + "program/Zelko";
  const std::string active =
      temp.Write("appdata/Quendel/Zelko/Zelko.def", "[0]\r\nDeutsch\r\n[1]\r\nZelko\r\n[END]\r\n");
  std::filesystem::create_directories(temp.Path() + "program");
  std::filesystem::copy_file(active, temp.Path() + "program/Zelko.t00");
  std::filesystem::resize_file(active, kFileBytes);
  std::filesystem::resize_file(temp.Path() + "program/Zelko.t00", kFileBytes);

  const long baseline = PeakKilobytesOf([] { return 0; });
  const long peak = PeakKilobytesOf([&] {
    Translator translator(platform);
    try {
      translator.InitTranslation("Zelko");
      return 1;  // a file of this size is no language file: the load must say so
    } catch (const std::system_error& error) {
      if (error.code() != std::errc::file_too_large) return 2;
    }
    if (translator.GetText(1) != "Zelko" || translator.CurrentLanguageName() != "Deutsch") {
      return 3;
    }
    const std::vector<std::string> names = LanguageNames(translator);
    return names == std::vector<std::string>{"Deutsch"} ? 0 : 4;
  });
  ASSERT_GT(peak, 0);
  EXPECT_LT(peak - baseline, kMostExtraKilobytes);
}

}  // namespace
}  // namespace zelko
