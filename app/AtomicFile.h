#pragma once
// Rewriting a file so that an interruption leaves either the old or the new content whole:
// the new bytes go into a temporary file beside the target, are flushed to disk and only then
// take the target's name.

#include <string>
#include <string_view>

namespace zelko {

// A file being written beside its final name. Until committed, the target is untouched; a
// file that is never committed is removed when the object ends. Throws std::system_error.
class StagedFile {
 public:
  explicit StagedFile(const std::string& target);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  void Write(std::string_view bytes);
  // Appends everything readable from the descriptor.
  void WriteFrom(int fd);
  // Flushes the bytes to disk and puts them under the target's name, replacing what was there.
  void Commit();
  // As Commit, but leaves an existing target (of any kind) alone and returns false then.
  bool CommitIfMissing();

 private:
  void Finish();
  std::string target_;
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

// Replaces the file's content; throws std::system_error when the file cannot be written, and
// the old content then stays.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace zelko
