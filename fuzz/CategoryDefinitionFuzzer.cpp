// Category definition files: the input, cut at NUL bytes, gives up to three files
// "pics.*.def". Any content builds a well-formed tree with one node per line.

#include <cstddef>
#include <cstdint>

#include "fuzz/CatalogueFuzz.h"
#include "fuzz/FuzzSupport.h"
#include "library/PicturePages.h"

using namespace zelko;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::CatalogueFolders folders;
  const std::vector<std::string_view> files = fuzz::Split(fuzz::Bytes(data, size), '\0', 3);
  for (std::size_t i = 0; i < files.size(); ++i) {
    fuzz::PutFile(folders.data + "pics." + std::to_string(i) + ".def", files[i]);
  }
  Catalogue catalogue;
  LoadCatalogue(folders.platform, catalogue);
  fuzz::CheckCatalogue(catalogue, folders);
  fuzz::Check(catalogue.LastBuiltInIndex + 1 == static_cast<int>(catalogue.Nodes.size()),
              "without an own-category list every category is built in");
  // The page of any category can be made, whatever its folder part says.
  for (std::size_t i = 0; i < catalogue.CategoryFolders.size() && i < 4; ++i) {
    WriteCategoryPage(folders.platform, catalogue.CategoryFolders[i], catalogue.Nodes[i].Name);
  }
  return 0;
}
