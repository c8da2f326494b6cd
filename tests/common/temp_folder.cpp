/*
 * Gives each running test a folder of its own under the system's temporary folder, named from its
 * suite, test and suffix. The constructor clears whatever an earlier run left under that name and
 * makes the folder afresh, the destructor removes it, and the readers list or read back what the
 * test wrote there.
 */
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace jolvent::test {

TempFolder::TempFolder(const std::string& suffix) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name =
      std::string("jolvent_") + info->test_suite_name() + "_" + info->name() + suffix;
  // Parameterised tests' names hold slashes.
  std::replace(name.begin(), name.end(), '/', '_');
  path_ = fs::temp_directory_path() / name;
  // Clears what a run that stopped before its destructor left behind, so the test begins with an
  // empty folder.
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  // The error_code overload reports failure here instead of throwing, so the destructor cannot
  // throw.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string TempFolder::file(const std::string& name) const {
  return (path_ / name).string();
}

std::vector<std::string> TempFolder::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  // directory_iterator gives no set order, so the names are sorted to let tests compare whole
  // lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> TempFolder::contents() const {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(path_)) {
    // Opened in binary so each file's bytes come back unchanged.
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

}  // namespace jolvent::test
