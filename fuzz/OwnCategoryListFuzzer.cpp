// The own-category list "owncats.dat". The input's first byte picks the category to remove,
// the rest up to a NUL byte is the list and what follows names a category to add. Whatever the
// list holds, removing deletes only a numbered folder inside the own-category folder (links
// are removed, never followed) and takes exactly one line away; adding appends one line.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "fuzz/CatalogueFuzz.h"
#include "fuzz/FuzzSupport.h"

using namespace zelko;

namespace {

constexpr char kKeep[] = "keep me";

int OwnCount(const Catalogue& catalogue) {
  return static_cast<int>(catalogue.Nodes.size()) - catalogue.LastBuiltInIndex - 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::CatalogueFolders folders;
  // Something outside the own-category folder that no removal may touch, reached by a link
  // inside it and by a numbered link of its own.
  const std::string outside = fuzz::ScratchFolder() + "catalogue/outside/";
  fuzz::PutFile(outside + "picture.gif", kKeep);
  fuzz::PutFile(folders.own + "12/a.gif", "a");
  std::filesystem::create_directory_symlink(outside, folders.own + "12/link");
  std::filesystem::create_directory_symlink(outside, folders.own + "34");
  fuzz::PutFile(folders.data + "pics.a.def", "[Built in]smilies\r\n");

  const std::vector<std::string_view> pieces =
      fuzz::Split(fuzz::Bytes(data + 1, size - 1), '\0', 2);
  fuzz::PutFile(folders.data + "owncats.dat", pieces[0]);
  Catalogue catalogue;
  LoadCatalogue(folders.platform, catalogue);
  fuzz::CheckCatalogue(catalogue, folders);

  const int own = OwnCount(catalogue);
  if (own > 0) {
    RemoveOwnCategory(folders.platform, catalogue, catalogue.LastBuiltInIndex + 1 + data[0] % own);
    fuzz::CheckCatalogue(catalogue, folders);
    fuzz::Check(OwnCount(catalogue) == own - 1, "a removal takes one category away");
    fuzz::Check(fuzz::GetFile(outside + "picture.gif") == kKeep,
                "nothing outside the own-category folder is deleted");
  }

  if (pieces.size() == 2) {
    const std::string name(pieces[1]);
    const int before = OwnCount(catalogue);
    int draws = 0;
    try {
      AddOwnCategory(folders.platform, catalogue, name, [&] { return 500 + draws++; });
    } catch (const std::invalid_argument&) {
      fuzz::Check(name.find_first_of("\r\n") != std::string::npos,
                  "only a name with a line break is refused");
      return 0;
    }
    fuzz::CheckCatalogue(catalogue, folders);
    fuzz::Check(OwnCount(catalogue) == before + 1, "an addition adds one category");
    fuzz::Check(catalogue.Nodes.back().Name == name, "the new category keeps its name");
  }
  return 0;
}
