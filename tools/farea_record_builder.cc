#include "tools/farea_record_builder.h"

#include <algorithm>

namespace tools {
namespace {

constexpr std::string_view kFiller = "<not-a-field>";

void PutField(std::string& record, size_t offset, size_t width, std::string_view text) {
  const size_t length = std::min(text.size(), width);
  record.replace(offset, length, text.substr(0, length));
  if (length < width) record[offset + length] = '\0';
}

}  // namespace

std::string MakeAreaRecord(const AreaFields& area) {
  std::string record(kAreaRecordSize, ' ');
  for (size_t i = 0; i < record.size(); ++i) record[i] = kFiller[i % kFiller.size()];
  PutField(record, kAreaNameOffset, kAreaNameWidth, area.name);
  PutField(record, kListPathOffset, kPathWidth, area.list_path);
  PutField(record, kIndexPathOffset, kPathWidth, area.index_path);
  return record;
}

std::string MakeAreaFile(const std::vector<AreaFields>& areas) {
  std::string file;
  file.reserve(areas.size() * kAreaRecordSize);
  for (const AreaFields& area : areas) file += MakeAreaRecord(area);
  return file;
}

}  // namespace tools
