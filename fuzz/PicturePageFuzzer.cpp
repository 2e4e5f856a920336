// Picture pages from file names. The input, cut at NUL bytes, is a folder name followed by
// picture names. Each name is made a file where the file system allows it; the page then links
// every picture to exactly its own file, with no byte of a name outside its encoded link.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>

#include "fuzz/FuzzSupport.h"
#include "library/PicturePages.h"
#include "platform/fake/FakePlatform.h"

using namespace zelko;

namespace {

constexpr std::size_t kLongestName = 255;
constexpr char kLinkStart[] = "<a href=\"";

bool CanBeAFileName(std::string_view name) {
  return !name.empty() && name.size() <= kLongestName && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos;
}

// Every link target of the page, in order.
std::vector<std::string> Links(const std::string& page) {
  std::vector<std::string> links;
  for (std::size_t at = page.find(kLinkStart); at != std::string::npos;
       at = page.find(kLinkStart, at + 1)) {
    const std::size_t start = at + sizeof kLinkStart - 1;
    links.push_back(page.substr(start, page.find('"', start) - start));
  }
  return links;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::Bytes(data, size);
  // Any text given as an address comes back as some path, never as a failure.
  LocalPathFromUrl(std::string(input));

  FakePlatform platform;
  const std::string root = fuzz::FreshFolder("pages");
  platform.local_app_data = root + "appdata/";
  platform.program_file = root + "program/Zelko";
  std::filesystem::create_directories(*platform.local_app_data + "Quendel/Zelko/ZelkoData");

  const std::vector<std::string_view> pieces = fuzz::Split(input, '\0');
  // The pictures' folder holds nothing but them.
  std::string folder = root + "pictures/";
  if (CanBeAFileName(pieces[0])) folder += std::string(pieces[0]) + "/";
  std::filesystem::create_directories(folder);

  std::vector<std::string> names;
  std::set<std::string> made;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const std::string name(pieces[i]);
    names.push_back(name);
    if (CanBeAFileName(name)) {
      fuzz::PutFile(folder + name, "GIF89a");
      made.insert(name);
    }
  }

  WritePicturePage(platform, folder, names);
  const std::vector<std::string> links = Links(fuzz::GetFile(PageFile(platform)));
  fuzz::Check(links.size() == names.size(), "one link per picture");
  for (std::size_t i = 0; i < names.size(); ++i) {
    fuzz::Check(LocalPathFromUrl(links[i]) == folder + names[i], "a link leads to its picture");
    fuzz::Check(links[i].find_first_of("<>\"' &\r\n") == std::string::npos,
                "a link holds no byte that could end it");
  }

  // The folder's own listing: every picture name made, and only such names, in the page.
  const std::vector<std::string> listed = ListPictures(platform, folder);
  for (const std::string& name : listed) {
    fuzz::Check(made.count(name) == 1, "only files of the folder are listed");
  }
  WriteCategoryPage(platform, folder, "title");
  fuzz::Check(Links(fuzz::GetFile(PageFile(platform))).size() == listed.size(),
              "the category page links every listed picture");
  return 0;
}
