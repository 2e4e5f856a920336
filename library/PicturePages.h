#pragma once
// The page file that the main window's browser shows for a category: a page of clickable
// pictures made from the page head "base.dat", or, for a category without pictures, the page
// template "template.tpl" with its placeholders filled in. Each picture links to its own file,
// so a click arrives at the window as a navigation to that file's URL, which the window
// refuses and turns back into the picture's path with LocalPathFromUrl.

#include <string>
#include <vector>

#include "platform/Platform.h"

namespace zelko {

// D + "ZelkoData/temp.htm".
std::string PageFile(Platform& platform);

// Names (without folder) of the files in the folder matching "*.gif", "*.jpg", "*.png" or
// "*.gra" without case, sorted without case. Subfolders are not looked into; a missing folder
// or an empty folder path gives none.
std::vector<std::string> ListPictures(Platform& platform, const std::string& folder);

// Writes the picture page for the pictures of the folder (ending in '/'): the head of
// ExeDataFolder + "base.dat" (as ReadTextFile gives it; its first "<body " gets white link
// colours; empty when missing), then one linked picture per line, then "</p>" and
// "</body></html>", every line ended by CR LF. Replaces the page file atomically; throws
// std::system_error when it cannot.
void WritePicturePage(Platform& platform, const std::string& folder,
                      const std::vector<std::string>& pictures);

// Writes the page for a category without pictures: TemplateFolder + "template.tpl" with every
// "[TITLE]" replaced by the title, "[TEXT]" by nothing, "[DATADIR]" by the file URL of
// TemplateFolder and "[BOTTOMTEXT]" by nothing, in this order, followed by CR LF. Replaces the
// page file atomically; throws std::system_error when it cannot.
void WriteEmptyPage(Platform& platform, const std::string& title);

// The page for a category folder: the picture page when ListPictures finds any, else the
// empty page with the title.
void WriteCategoryPage(Platform& platform, const std::string& folder, const std::string& title);

// "file://" followed by the absolute path with every byte other than letters, digits,
// "-._~" and '/' percent-encoded, so that any file name reaches the browser unchanged.
std::string FileUrl(const std::string& path);

// The local path a "file://" URL (scheme without case, host empty or "localhost") stands for,
// percent-decoded, without query or fragment. Anything else is returned unchanged, so a plain
// path stays as it is. LocalPathFromUrl(FileUrl(p)) == p for every absolute path p; the URL
// should be passed fully encoded (QUrl::toEncoded) so that no byte is lost on the way.
std::string LocalPathFromUrl(const std::string& url);

}  // namespace zelko
