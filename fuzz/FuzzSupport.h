#pragma once
// What the fuzz targets share: a scratch folder for the files a reader is given, whole-file
// helpers, a check that stops the run when a property fails, and the input cut into pieces.
//
// Every target defines LLVMFuzzerTestOneInput. Built with libFuzzer it is a fuzzer; built with
// ReplayMain.cpp it runs the kept inputs, so the normal test run replays them with any compiler.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelko::fuzz {

// Aborts with the message when the condition is false; libFuzzer keeps the input as a crash.
void Check(bool condition, const char* what);

// A folder of this process below the temporary folder, ending in '/', removed at exit.
const std::string& ScratchFolder();

// Empties the folder below the scratch folder (made when missing) and gives its path, ending
// in '/'.
std::string FreshFolder(const std::string& name);

// Replaces the file's content by the bytes, creating the folders on the way.
void PutFile(const std::string& path, std::string_view bytes);

std::string GetFile(const std::string& path);

// The input as bytes.
inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input cut at each separator byte; at most `limit` pieces, the last holding the rest.
std::vector<std::string_view> Split(std::string_view input, char separator,
                                    std::size_t limit = SIZE_MAX);

}  // namespace zelko::fuzz
