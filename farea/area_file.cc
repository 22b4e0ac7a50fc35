#include "farea/area_file.h"

#include <algorithm>
#include <span>

#include "platform/program_exit.h"

namespace farea {
namespace {

constexpr char kSeparator = '\\';
constexpr int kOpeningFailedStatus = 0;

std::span<uint8_t> AsBytes(FileAreaRecord& record) {
  return {reinterpret_cast<uint8_t*>(record.bytes.data()), record.bytes.size()};
}

}  // namespace

AreaFile::AreaFile(platform::DosServices& dos, platform::Console& console)
    : dos_(dos), console_(console) {}

void AreaFile::OpenAreaFile(std::string& command_text) {
  if (!command_text.empty() && command_text.back() != kSeparator) command_text += kSeparator;
  const std::string name = command_text + std::string(kAreaFileName);
  if (Open(name).ok()) return;
  console_.EndLine();
  console_.Print("Error Opening: ");
  console_.Print(command_text);
  console_.Print(kAreaFileName);
  console_.EndLine();
  throw platform::ProgramExit{kOpeningFailedStatus};
}

platform::DosStatus AreaFile::Open(const std::string& name) {
  // The existence test: a plain read-only open that is closed at once and never creates.
  platform::DosResult<platform::FileHandle> probe = dos_.Open(name, platform::OpenMode::kRead);
  if (!probe.ok()) return probe.error();
  platform::DosStatus closed = platform::DosFile(dos_, probe.value()).Close();
  if (!closed.ok()) return closed;
  // The tool never writes FAREA.DAT, so read access is all it asks for.
  platform::DosResult<platform::FileHandle> opened = dos_.Open(name, platform::OpenMode::kRead);
  if (!opened.ok()) return opened.error();
  file_ = platform::DosFile(dos_, opened.value());
  return platform::DosOk{};
}

platform::DosStatus AreaFile::ReadAreaRecord(int32_t& number) {
  platform::DosResult<int64_t> length = Length();
  if (!length.ok()) return length.error();
  // Exact in 64 bits for every record number a 32-bit counter can reach.
  const int64_t end = int64_t{number} * static_cast<int64_t>(kRecordSize);
  if (number < 1 || end > length.value()) {
    number = 0;
    return platform::DosOk{};
  }
  platform::DosResult<size_t> read =
      dos_.ReadAt(file_.handle(), end - kRecordSize, AsBytes(incoming_));
  if (!read.ok()) return read.error();
  if (read.value() < kRecordSize) {
    // The file was shortened since its length was asked: the record no longer exists.
    number = 0;
    return platform::DosOk{};
  }
  record_ = incoming_;
  return platform::DosOk{};
}

platform::DosStatus AreaFile::CloseAreaFile() {
  return file_.Close();
}

platform::DosResult<int64_t> AreaFile::Length() {
  return dos_.Length(file_.handle());
}

}  // namespace farea
