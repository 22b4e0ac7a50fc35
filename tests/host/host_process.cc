#include "tests/host/host_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace host_tests {

run_tests::ProcessResult RunAsOrdinaryUser(const std::filesystem::path& directory) {
  if (geteuid() != 0) return run_tests::RunKormak(directory, {}, kInUtc);
  return run_tests::RunKormak(directory, {}, kInUtc,
                              {.runner = run_tests::kAsNobody, .as_other_user = true});
}

std::vector<std::string> TemporaryFiles(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".")) names.push_back(name);
  }
  return names;
}

void WriteLongAreaFile(const std::filesystem::path& file) {
  constexpr off_t kRecords = 4'000'000;
  const int farea = open(file.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(farea, 0);
  ASSERT_EQ(ftruncate(farea, kRecords * kRecordSize), 0);
  close(farea);
}

std::string HostileDueAreas(int count) {
  std::string description;
  for (int area = 1; area <= count; ++area) {
    const std::string number = std::to_string(area);
    description += "Area%0D%0ADEL C:\\*.* /Y%0D%0A | a";
    description += number;
    description += ".lst | 1995-06-09 14:05:42 | a";
    description += number;
    description += ".idx | 1995-06-08 10:00:00\n";
  }
  return description;
}

}  // namespace host_tests
