// The language file reader: any bytes give a table of 10001 texts made only of the file's
// bytes, and the display name is read without failing.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "localisation/TQuTrans2.h"
#include "platform/fake/FakePlatform.h"

using namespace zelko;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::Bytes(data, size);
  FakePlatform platform;
  platform.local_app_data = fuzz::ScratchFolder() + "language/";
  platform.program_file = fuzz::ScratchFolder() + "program/Zelko";
  const std::string data_folder = *platform.local_app_data + "Quendel/Zelko/";
  fuzz::PutFile(data_folder + "Zelko.def", input);
  fuzz::PutFile(data_folder + "Zelko.t00", input);

  QuTrans2 table;
  LoadLanguageFile(table, data_folder + "Zelko.def");
  fuzz::Check(table.Texts.size() == kLastTextNumber + 1, "the table keeps its 10001 entries");
  std::size_t stored = 0;
  for (const std::string& text : table.Texts) stored += text.size();
  // Texts are lines of the file joined by one byte where the file had one or two.
  fuzz::Check(stored <= size, "the texts hold no more than the file");
  fuzz::Check(table.LanguageName.size() <= size, "the name is part of the file");

  Translator translator(platform);
  translator.InitTranslation("Zelko");
  fuzz::Check(translator.GetText(0) == table.Texts[0], "both ways of loading agree");
  const std::string name = translator.GetLanguageName(0);
  fuzz::Check(name.size() <= size && name.find('\r') == std::string::npos,
              "the display name is one line of the file");
  return 0;
}
