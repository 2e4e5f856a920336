#pragma once
// Texts of the product's data files are Windows-1252 bytes; file paths are the file system's
// bytes. These turn both into the windows' strings and back.

#include <QString>
#include <string>
#include <string_view>

namespace zelko {

QString FromAnsi(std::string_view bytes);
std::string ToAnsi(const QString& text);

QString FromPath(const std::string& path);
std::string ToPath(const QString& path);

}  // namespace zelko
