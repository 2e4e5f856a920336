/*
 * Builds the HTML page the browser shows for a category, and converts between file paths and file
 * URLs. WriteCategoryPage lists the folder's pictures and writes either the picture page, built
 * from the head in base.dat, or the filled-in template. Both are written atomically to the one
 * page file that PageFile names. Every picture link and image source is the picture's FileUrl
 * escaped for the attribute, and LocalPathFromUrl undoes that encoding, so a clicked link leads
 * back to the file's path.
 */
#include "library/PicturePages.h"

#include <filesystem>
#include <string_view>

#include "app/AtomicFile.h"
#include "app/MyTricks.h"
#include "app/MyTricksNames.h"
#include "library/Catalogue.h"
#include "library/ProgramFolders.h"
#include "library/TextCompare.h"

namespace zelko {

namespace {

const std::vector<std::string> kPictureMasks = {"*.gif", "*.jpg", "*.png", "*.gra"};
constexpr char kFileScheme[] = "file://";

// The text of one of the product's own files, whatever the case of its name on disk.
std::string ReadProductFile(const std::string& path) {
  // When no file matches without case, the path is read as given.
  return ReadTextFile(FindFileNoCase(path).value_or(path));
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement containing the searched text is
  // not replaced again. For example, replacing "[T]" by "x[T]" in "[T]" gives "x[T]" once.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Escapes the four characters that would end or break a double-quoted HTML attribute.
std::string EscapeAttribute(const std::string& value) {
  std::string escaped;
  for (const char c : value) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// These bytes pass through FileUrl unencoded.
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string PercentDecode(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' needs two more bytes that are both hex digits, otherwise it is kept literally. So
    // "%41" gives "A", while "%4" at the end and "%zz" stay as they are.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        // For example, "%2F" gives 2 * 16 + 15 = 47, which is '/'.
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    decoded += text[i];
  }
  return decoded;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string PageFile(Platform& platform) {
  return ZelkoDataFolder(platform) + "temp.htm";
}

std::vector<std::string> ListPictures(Platform& platform, const std::string& folder) {
  if (folder.empty()) return {};  // no folder at all, not the current one
  std::vector<std::string> pictures = ListFiles(platform, folder, kPictureMasks);
  // Sorted with SortNoCase so the page order does not depend on the order of the listing.
  SortNoCase(pictures);
  return pictures;
}

void WritePicturePage(Platform& platform, const std::string& folder,
                      const std::vector<std::string>& pictures) {
  std::string page =
      ReadProductFile(ProgramFoldersOf(platform.ProgramFile()).ExeDataFolder + "base.dat");
  // White link colours keep the border drawn around each linked picture invisible.
  const std::size_t body = page.find("<body ");
  if (body != std::string::npos) {
    // 6 is the length of "<body ", and the replacement keeps its trailing space.
    page.replace(body, 6, "<body link=\"#FFFFFF\" vlink=\"#FFFFFF\" alink=\"#FFFFFF\" ");
  }
  page += "\r\n";
  // Pieces are appended in place: a category of thousands of pictures makes a page of a
  // megabyte or more, which should be neither copied around nor grown step by step.
  constexpr std::string_view kLinkStart = "<a href=\"";
  constexpr std::string_view kPictureStart = "\"><img src=\"";
  constexpr std::string_view kLineEnd =
      "\" border=\"10\" align=\"absmiddle\"></a> &nbsp;&nbsp;&nbsp;\r\r\n";
  std::string target;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    target = EscapeAttribute(FileUrl(folder + pictures[i]));
    // The reserve is made once. Every line is estimated from the first picture's URL length,
    // counted twice since it is written twice, plus 16 bytes of slack per line and 64 for the
    // closing tags.
    if (i == 0) {
      const std::size_t line = kLinkStart.size() + kPictureStart.size() + kLineEnd.size();
      page.reserve(page.size() + pictures.size() * (line + 2 * target.size() + 16) + 64);
    }
    // The same URL serves as both link target and image source, so a click navigates to the
    // picture file itself.
    page.append(kLinkStart).append(target).append(kPictureStart).append(target).append(kLineEnd);
  }
  page += "</p>\r\n</body></html>\r\n";
  WriteFileAtomically(PageFile(platform), page);
}

void WriteEmptyPage(Platform& platform, const std::string& title) {
  const std::string template_folder = ProgramFoldersOf(platform.ProgramFile()).TemplateFolder;
  std::string page = ReadProductFile(template_folder + "template.tpl");
  ReplaceAll(page, "[TITLE]", title);
  ReplaceAll(page, "[TEXT]", "");
  // [DATADIR] is filled with the template folder as an escaped file URL.
  ReplaceAll(page, "[DATADIR]", EscapeAttribute(FileUrl(template_folder)));
  ReplaceAll(page, "[BOTTOMTEXT]", "");
  WriteFileAtomically(PageFile(platform), page + "\r\n");
}

void WriteCategoryPage(Platform& platform, const std::string& folder, const std::string& title) {
  const std::vector<std::string> pictures = ListPictures(platform, folder);
  // An empty or missing folder gets the titled template page instead of an empty list.
  if (pictures.empty()) {
    WriteEmptyPage(platform, title);
  } else {
    WritePicturePage(platform, folder, pictures);
  }
}

std::string FileUrl(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string absolute = path;
  // Relative paths are made absolute against the current directory. If that fails, the path is
  // encoded as given.
  if (absolute.empty() || absolute.front() != '/') {
    std::error_code ec;
    const auto made_absolute = std::filesystem::absolute(path, ec);
    if (!ec) absolute = made_absolute.string();
  }
  std::string url = kFileScheme;
  for (const char c : absolute) {
    const auto byte = static_cast<unsigned char>(c);
    // Every other byte becomes %XX in upper-case hex. A space gives "%20", and "é" in UTF-8 (0xC3
    // 0xA9) gives "%C3%A9".
    if (IsUnreserved(byte) || c == '/') {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 15];
    }
  }
  return url;
}

std::string LocalPathFromUrl(const std::string& url) {
  // The scheme is matched without case, and anything not starting with it comes back unchanged.
  if (!StartsWithNoCase(url, kFileScheme)) return url;
  std::string_view rest = std::string_view(url).substr(sizeof kFileScheme - 1);
  const std::size_t path_start = rest.find('/');
  if (path_start == std::string_view::npos) return url;
  const std::string_view host = rest.substr(0, path_start);
  if (!host.empty() && !EqualsNoCase(host, "localhost")) return url;
  rest.remove_prefix(path_start);
  // Query and fragment are cut before decoding, so an encoded "%3F" stays part of the name.
  rest = rest.substr(0, rest.find_first_of("?#"));
  return PercentDecode(rest);
}

}  // namespace zelko
