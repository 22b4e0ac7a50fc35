#include "planner/batch_script.h"

#include <span>

#include "dos/ending_cleanup.h"

namespace planner {
namespace {

// Lines are written in chunks of about this size, so a large board costs few write calls.
constexpr size_t kChunkSize = 8192;

}  // namespace

BatchScript::BatchScript(dos::DosServices& dos) : dos_(dos) {}

BatchScript::~BatchScript() {
  if (file_.IsOpen()) dos::RemovePendingFiles();
}

dos::DosStatus BatchScript::CreateBatchScript() {
  dos::DosResult<dos::FileHandle> created = dos_.Create(kBatchScriptName);
  if (!created.ok()) return created.error();
  file_ = dos::DosFile(dos_, created.value());
  return dos::DosOk{};
}

void BatchScript::WriteAreaCommands(int32_t area_number, int16_t convert_first) {
  const std::string number = std::to_string(area_number);
  if (convert_first == 1) AppendLine(kConverterLine, number);
  AppendLine(kIndexBuilderLine, number);
}

void BatchScript::WriteUpToDateLine() {
  AppendLine(kUpToDateLine, "");
}

void BatchScript::AppendLine(std::string_view text, std::string_view number) {
  buffer_ += text;
  buffer_ += number;
  buffer_ += kBatchLineEnd;
  if (buffer_.size() >= kChunkSize) WriteBuffered();
}

void BatchScript::WriteBuffered() {
  if (buffer_.empty()) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(buffer_.data());
  // A chunk that cannot be written is lost; the run goes on and reports it at its end.
  NoteWriteError(dos_.Write(file_.handle(), std::span(bytes, buffer_.size())));
  buffer_.clear();
}

void BatchScript::NoteWriteError(dos::DosStatus status) {
  if (!status.ok() && !write_error_) write_error_ = status.error();
}

void BatchScript::Finish() {
  WriteBuffered();
  // A plan with lines missing must not be run: the file is left empty instead.
  if (WriteFailed()) dos_.Truncate(file_.handle());
  NoteWriteError(file_.Close());
}

}  // namespace planner
