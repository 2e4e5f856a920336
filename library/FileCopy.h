#pragma once
// Copying files so that no reader ever meets a half-written file under the target's name: the
// bytes go into a temporary file beside the target, which takes the target's name only once
// it is complete.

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

// Copies the source's bytes over the target. Every failure is swallowed: a missing or
// unreadable source or a missing target folder leave the target as it was, and a file copied
// onto itself stays unchanged.
void CopyFileByStream(const std::string& source, const std::string& target);

// Copies the source to the target only when no target exists; never replaces anything, also
// when the target appears while copying. True when the copy was made.
bool CopyFileIfMissing(const std::string& source, const std::string& target) noexcept;

}  // namespace zelko
