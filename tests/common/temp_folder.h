// A folder of the test's own under the system's temporary folder, empty when
// the test begins and removed with everything in it when it ends.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace jolvent::test {

class TempFolder {
public:
  // Named for the running test (and suffix), so that tests never share one.
  explicit TempFolder(const std::string& suffix = "");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of a file in it.
  std::string file(const std::string& name) const;
  // The names of what it holds, sorted.
  std::vector<std::string> entries() const;
  // Every file's name and bytes.
  std::map<std::string, std::string> contents() const;

private:
  std::filesystem::path path_;
};

}  // namespace jolvent::test
