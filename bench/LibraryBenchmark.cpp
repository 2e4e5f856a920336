// zelko_library_bench: how long the core takes for a large library, each made up here in a
// temporary program folder and data folder:
//   CategoryPageFile  a category of 5,000 pictures: list the folder and write its page file
//   LoadCatalogue     2,000 categories in three definition files and the own-category list
//   InitTranslation   a language file of 10,000 texts
//   LoadMailDefs      a mail-program list of 501 sections
// Listing a folder runs the message loop after each entry, as the program does: the benchmark
// installs the program's message pump on a Qt application, so it runs on an X display
// (tests/system/xsession.sh). Google Benchmark's options apply, e.g.
//   zelko_library_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <string>

#include "library/Catalogue.h"
#include "library/PicturePages.h"
#include "localisation/TQuTrans2.h"
#include "mail/Maildefs.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

constexpr int kPictures = 5000;
constexpr int kCategories = 2000;
constexpr int kTexts = 10000;
constexpr int kMailSections = 501;

// The fake platform's folders with the real clock, which decides how often a listing runs the
// message loop.
class ClockedPlatform : public FakePlatform {
 public:
  std::uint32_t TickCount() override {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  }
};

// A program folder and a per-user data folder side by side, with the product's page head.
class Library {
 public:
  Library() {
    platform.program_file = Program() + "Zelko";
    platform.local_app_data = temp.Path() + "share/";
    platform.SetMessagePump([] { QCoreApplication::processEvents(); });
    temp.Write("program/ZelkoData/base.dat", test::TempFolder::Read(ZELKO_PAGE_HEAD));
  }

  std::string Program() const { return temp.Path() + "program/"; }
  std::string Data() const { return temp.Path() + "share/Quendel/Zelko/"; }
  std::string Put(const std::string& relative, const std::string& bytes) const {
    return temp.Write(relative, bytes);
  }

  test::TempFolder temp;
  ClockedPlatform platform;
};

// Names as users and picture sets have them: four kinds, some in capitals, and a few files
// that are no pictures.
std::string PictureName(int n) {
  static constexpr const char* kKinds[] = {"gif", "jpg", "png", "gra"};
  char name[64];
  std::snprintf(name, sizeof name, n % 7 == 0 ? "Smiley_%04d.%s" : "smiley-%04d.%s", n,
                kKinds[n % 4]);
  std::string text = name;
  if (n % 11 == 0) {
    for (std::size_t i = text.size() - 3; i < text.size(); ++i) text[i] = char(text[i] - 32);
  }
  return text;
}

void CategoryPageFile(benchmark::State& state) {
  Library library;
  const std::string folder = library.Program() + "ZelkoData/big/";
  for (int n = 0; n < kPictures; ++n) library.Put("program/ZelkoData/big/" + PictureName(n), "");
  for (int n = 0; n < 20; ++n)
    library.Put("program/ZelkoData/big/notes" + std::to_string(n) + ".txt", "");
  library.Put("share/Quendel/Zelko/ZelkoData/.keep", "");
  for (auto _ : state) WriteCategoryPage(library.platform, folder, "Empty");
  state.counters["pictures"] = static_cast<double>(ListPictures(library.platform, folder).size());
}

// Three definition files of 600 categories each (top-level ones with children and
// grandchildren) and 200 own categories.
void LoadCatalogueBenchmark(benchmark::State& state) {
  Library library;
  constexpr int kFiles = 3;
  constexpr int kOwn = 200;
  constexpr int kPerFile = (kCategories - kOwn) / kFiles;
  for (int file = 0; file < kFiles; ++file) {
    std::string lines;
    for (int n = 0; n < kPerFile; ++n) {
      const int depth = n % 6 == 0 ? 0 : (n % 3 == 0 ? 1 : 2);
      lines += std::string(static_cast<std::size_t>(depth), '-') + "[Kategorie " +
               std::to_string(file) + "." + std::to_string(n) + "]folder" + std::to_string(n) +
               (depth == 2 ? "\\sub" : "") + "\r\n";
    }
    library.Put("share/Quendel/Zelko/ZelkoData/pics.set" + std::to_string(file) + ".def", lines);
  }
  std::string own;
  for (int n = 0; n < kOwn; ++n) {
    own += std::to_string(1000000 + n) + ":Meine Bilder " + std::to_string(n) + "\r\n";
  }
  library.Put("share/Quendel/Zelko/ZelkoData/owncats.dat", own);

  Catalogue catalogue;
  for (auto _ : state) {
    LoadCatalogue(library.platform, catalogue);
    benchmark::DoNotOptimize(catalogue.Nodes.data());
  }
  state.counters["categories"] = static_cast<double>(catalogue.Nodes.size());
}

void InitTranslationBenchmark(benchmark::State& state) {
  Library library;
  std::string file = "[0]\r\nDeutsch\r\n";
  for (int n = 1; n < kTexts; ++n) {
    file += "[" + std::to_string(n) + "]\r\nText Nummer " + std::to_string(n) +
            (n % 5 == 0 ? "\r\nmit einer zweiten Zeile, wie Hinweise sie haben" : "") + "\r\n";
  }
  file += "[END]\r\n";
  library.Put("share/Quendel/Zelko/Zelko.def", file);

  Translator translator(library.platform);
  for (auto _ : state) translator.InitTranslation("Zelko");
  int defined = 0;
  for (int n = 0; n <= kLastTextNumber; ++n) defined += translator.GetText(n).empty() ? 0 : 1;
  state.counters["texts"] = defined;
}

void LoadMailDefsBenchmark(benchmark::State& state) {
  Library library;
  std::string file = "[Zelko]\r\nmaildef_version=7\r\nvalid_for_Version_1=1\r\n";
  for (int n = 0; n < kMailSections; ++n) {
    const std::string number = std::to_string(n);
    file += "\r\n[" + number + "]\r\nname=Mail program " + number +
            "\r\nlanguage=0\r\nwindowclass=mailer" + number +
            "\r\ninsert=|STRG|v|ESTRG|\r\ntohtmlkeys=|ALT|o|EALT|h\r\nwindowrole=composer\r\n";
  }
  const std::string path = library.Put("share/Quendel/Zelko/zelko.maildef.ini", file);

  MailDefs defs;
  for (auto _ : state) defs.LoadMailDefs(path);
  state.counters["definitions"] = static_cast<double>(defs.MailDefList.size());
}

BENCHMARK(CategoryPageFile)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadCatalogueBenchmark)->Name("LoadCatalogue")->Unit(benchmark::kMillisecond);
BENCHMARK(InitTranslationBenchmark)->Name("InitTranslation")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadMailDefsBenchmark)->Name("LoadMailDefs")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelko

int main(int argc, char** argv) {
  QApplication application(argc, argv);  // the program's kind of event loop, for the pump
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
