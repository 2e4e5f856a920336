// Whole-file text helpers.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "app/AtomicFile.h"
#include "app/MyTricks.h"
#include "app/MyTricksDescriptor.h"
#include "library/FileCopy.h"

namespace zelko {

std::string ReadTextFile(const std::string& path) {
  // O_NONBLOCK keeps the open from blocking on a FIFO that has no writer.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) {
    // A missing file reads as empty text; any other open error throws.
    if (errno == ENOENT) return {};
    throw std::system_error(errno, std::generic_category(), "cannot open " + path);
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "cannot read " + path);
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  // Each line, ended by LF or CR LF or by the end of the file, becomes CR + line.
  std::string text;
  text.reserve(bytes.size() + 1);
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    // A CR just before LF is dropped, and the end < size test keeps a CR that ends the file
    // without an LF. Example: "a\r\nb" gives "\ra\rb", and "a\n" gives "\ra" because the final LF
    // starts no empty line.
    if (end > start && bytes[end - 1] == '\r' && end < bytes.size()) --end;
    text += '\r';
    text.append(bytes, start, end - start);
    start = next;
  }
  return text;
}

void WriteTextFile(const std::string& path, const std::string& text) {
  // The added CR LF ends the last line, so ReadTextFile gives back CR + text.
  WriteFileAtomically(path, text + "\r\n");
}

void WriteTextFileOnce(const std::string& path, const std::string& text) {
  struct stat info {};
  // lstat also sees a dangling symbolic link, so even a link to nowhere counts as an existing file
  // and is left alone.
  if (::lstat(path.c_str(), &info) == 0) return;
  StagedFile file(path);
  file.Write(text);
  file.CommitIfMissing();  // a file that appeared meanwhile is kept as well
}

}  // namespace zelko
