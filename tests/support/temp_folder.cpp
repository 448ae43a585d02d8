/*
 * Implements the temporary-folder helpers with std::filesystem and gtest. The folder is made by
 * mkdtemp under the system temporary folder, files and subfolders are created below it on demand,
 * and the destructor deletes the whole tree with errors ignored. Failures to create or write are
 * reported as gtest failures, not thrown.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Quarlo::Test {

std::string FileContent(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  // directory_iterator yields entries in no set order, so sorting makes the list comparable with a
  // fixed expectation.
  std::sort(names.begin(), names.end());
  return names;
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quarlo-test-XXXXXX").string();
  // mkdtemp rewrites the trailing XXXXXX in the buffer in place, so path_ holds the created name;
  // on failure the test is marked failed but construction goes on.
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a temporary folder";
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::At(std::string_view relative) const { return path_ + "/" + std::string(relative); }

std::string TempFolder::AddFile(std::string_view relative, std::string_view content) {
  // Passes the text's bytes to the span overload, so both overloads write the same way.
  return AddFile(relative, std::span(reinterpret_cast<const uint8_t*>(content.data()), content.size()));
}

std::string TempFolder::AddFile(std::string_view relative, std::span<const uint8_t> content) {
  std::string path = At(relative);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
  file.close();
  // Checked after close, so an error while flushing the buffer is caught too.
  EXPECT_TRUE(file.good()) << "cannot write " << path;
  return path;
}

std::string TempFolder::AddFolder(std::string_view relative) {
  std::string path = At(relative);
  std::filesystem::create_directories(path);
  return path;
}

}  // namespace Quarlo::Test
