/*
 * Tests the page writer, which lists a folder's pictures and fills base.dat from ExeDataFolder or
 * template.tpl from TemplateFolder. The result goes to temp.htm in the data folder. The tests also
 * cover the conversion between file URLs and local paths. Pages are read back as raw bytes: each
 * line taken from base or template comes out after a lone \r, and that block ends with \r\n.
 */
#include "library/PicturePages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "tests/library/LibraryFixture.h"

namespace zelko {
namespace {

namespace fs = std::filesystem;

// Adds the template folder and a separate pictures folder to the library fixture.
class PicturePagesTest : public test::LibraryFixture {
 protected:
  PicturePagesTest() {
    template_folder = ProgramFoldersOf(platform.program_file).TemplateFolder;
    pictures = temp.Path() + "pictures/";
    fs::create_directories(pictures);
  }
  std::string Page() { return test::TempFolder::Read(PageFile(platform)); }

  std::string template_folder;
  std::string pictures;
};

TEST_F(PicturePagesTest, PageFileLiesInTheDataFolder) {
  EXPECT_EQ(PageFile(platform), data + "temp.htm");
}

// Only .gif, .png, .jpg and .gra names count, matched on the last extension without case. So
// f.gif.txt, a file named gif and the folder sub.gif are left out.
TEST_F(PicturePagesTest, ListsTheFourKindsSortedWithoutCase) {
  for (const char* name : {"b.GIF", "a.png", "C.jpg", "d.Gra", "e.bmp", "f.gif.txt", "gif"}) {
    Put(pictures, name, "x");
  }
  Put(pictures + "sub.gif/", "inner.gif", "x");
  EXPECT_EQ(ListPictures(platform, pictures),
            (std::vector<std::string>{"a.png", "b.GIF", "C.jpg", "d.Gra"}));
  EXPECT_TRUE(ListPictures(platform, temp.Path() + "missing/").empty());
  const fs::path before = fs::current_path();
  // With the pictures folder as the current folder, an empty path giving nothing shows it is not
  // read as the current folder.
  fs::current_path(pictures);
  EXPECT_TRUE(ListPictures(platform, "").empty());
  fs::current_path(before);
}

TEST_F(PicturePagesTest, PicturePageBytes) {
  // The capital body tag is left alone; the first "<body " (in a comment here) gets the colours
  // and the second one stays as it is.
  Put(exe_data, "base.dat", "<html>\r\n<BODY bgcolor=x>\r\n<!-- <body x -->\r\n<body y>\r\n");
  WritePicturePage(platform, pictures, {"a.png", "b.GIF"});
  const std::string url = "file://" + pictures;
  EXPECT_EQ(Page(),
            "\r<html>\r<BODY bgcolor=x>\r<!-- <body link=\"#FFFFFF\" vlink=\"#FFFFFF\" "
            "alink=\"#FFFFFF\" x -->\r<body y>\r\n"
            "<a href=\"" +
                url + "a.png\"><img src=\"" + url +
                "a.png\" border=\"10\" align=\"absmiddle\"></a> &nbsp;&nbsp;&nbsp;\r\r\n"
                "<a href=\"" +
                url + "b.GIF\"><img src=\"" + url +
                "b.GIF\" border=\"10\" align=\"absmiddle\"></a> &nbsp;&nbsp;&nbsp;\r\r\n"
                "</p>\r\n</body></html>\r\n");
}

// Without base.dat the head is just the line end, followed by the closing tags.
TEST_F(PicturePagesTest, MissingHeadGivesALeadingLineEnd) {
  WritePicturePage(platform, pictures, {});
  EXPECT_EQ(Page(), "\r\n</p>\r\n</body></html>\r\n");
}

// Only the uppercase placeholders are replaced: [TITLE] by the title each time, [TEXT] and
// [BOTTOMTEXT] by nothing, and [DATADIR] by the template folder's URL, while [title] stays.
TEST_F(PicturePagesTest, EmptyPageFillsTheTemplate) {
  Put(template_folder, "template.tpl",
      "<h1>[TITLE]</h1>[title]\r\n<p>[TEXT]</p><img src=\"[DATADIR]logo.gif\">[BOTTOMTEXT]"
      "\r\n<title>[TITLE]</title>");
  WriteEmptyPage(platform, "No pictures");
  EXPECT_EQ(Page(), "\r<h1>No pictures</h1>[title]\r<p></p><img src=\"" + FileUrl(template_folder) +
                        "logo.gif\">\r<title>No pictures</title>\r\n");
}

TEST_F(PicturePagesTest, MissingTemplateGivesABlankPage) {
  WriteEmptyPage(platform, "No pictures");
  EXPECT_EQ(Page(), "\r\n");
}

// The choice is made again from the folder on each call: a .bmp and a picture in a subfolder give
// the empty page, new.gif gives the picture page, and a missing folder gives the empty page again.
TEST_F(PicturePagesTest, CategoryPageFollowsTheFolderEveryTime) {
  Put(template_folder, "template.tpl", "[TITLE]");
  Put(pictures, "only.bmp", "x");
  Put(pictures + "sub/", "hidden.gif", "x");
  WriteCategoryPage(platform, pictures, "Empty");
  EXPECT_EQ(Page(), "\rEmpty\r\n");

  Put(pictures, "new.gif", "x");
  WriteCategoryPage(platform, pictures, "Empty");
  EXPECT_NE(Page().find("new.gif\" border"), std::string::npos);

  WriteCategoryPage(platform, temp.Path() + "missing/", "Empty");
  EXPECT_EQ(Page(), "\rEmpty\r\n");
}

// With the data folder gone, both writers throw std::system_error.
TEST_F(PicturePagesTest, UnwritablePageThrows) {
  fs::remove_all(data);
  EXPECT_THROW(WritePicturePage(platform, pictures, {"a.gif"}), std::system_error);
  EXPECT_THROW(WriteEmptyPage(platform, "x"), std::system_error);
}

// Names and folder hold quotes, angle brackets, '%', '#', '?', blanks and bytes outside ASCII.
// Each link must be percent-encoded into a URL that leads back to the same path.
TEST_F(PicturePagesTest, HostileNamesLinkToTheirOwnFileAndAddNoMarkup) {
  const std::vector<std::string> names = {
      "a b.gif", "q\"uote.gif",    "<i>x</i>.gif",      "#hash.gif", "100%.gif",
      "%41.gif", "\xFC-latin.gif", "\xC3\xBC-utf8.gif", "&amp;.gif", "x\" onerror=\"y.gif",
      "a?b.gif", "c:\\d'e.gif"};
  const std::string folder = pictures + "my \"odd\" <folder>/";
  WritePicturePage(platform, folder, names);
  const std::string page = Page();

  // With no base.dat the head is only "\r\n", so the first link line starts right after it.
  std::size_t at = page.find("\r\n") + 2;
  for (const std::string& name : names) {
    const std::size_t end = page.find("\r\r\n", at);
    ASSERT_NE(end, std::string::npos) << name;
    const std::string line = page.substr(at, end - at);
    at = end + 3;

    // The href value begins after the 9 characters of <a href=" and ends at the next quote.
    const std::string href = line.substr(9, line.find('"', 9) - 9);
    const std::size_t src_at = line.find("<img src=\"") + 10;
    EXPECT_EQ(line.substr(src_at, line.find('"', src_at) - src_at), href) << name;
    EXPECT_TRUE(href.starts_with("file:///")) << href;
    EXPECT_EQ(href.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                     "0123456789-._~/%:"),
              std::string::npos)
        << href;
    EXPECT_EQ(LocalPathFromUrl(href), folder + name);
    // Exactly three '<' (a, img, /a) and eight quotes (four attributes) show that no name added
    // markup or attributes.
    EXPECT_EQ(std::count(line.begin(), line.end(), '<'), 3) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '"'), 8) << line;
  }
  EXPECT_EQ(page.substr(at), "</p>\r\n</body></html>\r\n");
}

TEST(LocalPathFromUrlTest, FileUrlsAndPlainPaths) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/home/u/a b.gif", "/home/u/a b.gif"},
      {"file:///home/u/a%20b.gif", "/home/u/a b.gif"},
      {"FILE:///home/u/%c3%bc.gif", "/home/u/\xC3\xBC.gif"},
      {"file://localhost/home/u/x.gif", "/home/u/x.gif"},
      {"file:///home/u/temp.htm#top", "/home/u/temp.htm"},
      {"file:///home/u/temp.htm?x=1", "/home/u/temp.htm"},
      {"file:///a%zz%4", "/a%zz%4"},
      {"file://server/share/x.gif", "file://server/share/x.gif"},
      {"http://example.com/a%20b", "http://example.com/a%20b"},
      {"file://", "file://"}};
  for (const auto& [url, path] : cases) EXPECT_EQ(LocalPathFromUrl(url), path) << url;
}

// A data folder with a blank and '#' checks that the page file survives the trip to a URL and
// back, with the blank encoded.
TEST_F(PicturePagesTest, PageFileIsRecognisedFromItsUrl) {
  platform.local_app_data = temp.Path() + "my data #1/";
  const std::string page = PageFile(platform);
  EXPECT_EQ(LocalPathFromUrl(FileUrl(page)), page);
  EXPECT_EQ(FileUrl(page).find(' '), std::string::npos);
}

}  // namespace
}  // namespace zelko
