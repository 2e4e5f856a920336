#pragma once
// A program folder and a data folder in the scratch folder, emptied for each input, with the
// fake platform pointing at both; and the properties every loaded catalogue has.

#include <string>

#include "library/Catalogue.h"
#include "platform/fake/FakePlatform.h"

namespace zelko::fuzz {

struct CatalogueFolders {
  CatalogueFolders();
  FakePlatform platform;
  std::string data;      // D + "ZelkoData/"
  std::string exe_data;  // ExeDataFolder
  std::string own;       // D + "ZelkoData/owncats/"
};

// Nodes and folders of equal number, every parent before its child and one level above it,
// every folder ending in '/', built-in folders below the program's data folder and own ones
// in the own-category folder at the top level.
void CheckCatalogue(const Catalogue& catalogue, const CatalogueFolders& folders);

}  // namespace zelko::fuzz
