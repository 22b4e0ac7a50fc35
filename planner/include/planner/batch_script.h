// The batch script "kormakx.bat": created empty, its lines buffered and written out in chunks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dos/dos_services.h"

namespace planner {

constexpr std::string_view kBatchScriptName = "kormakx.bat";
// The script's lines: a command is its text and the area number, every line ends in CR LF.
constexpr std::string_view kConverterLine = "ZELPORAK /F:";
constexpr std::string_view kIndexBuilderLine = "DUNVREL /F:";
constexpr std::string_view kUpToDateLine = "@ECHO All Indexs Up-to-date, DUNVREL not called...";
constexpr std::string_view kBatchLineEnd = "\r\n";

class BatchScript {
 public:
  explicit BatchScript(dos::DosServices& dos);
  // A script left before Finish (an exception that ends the run) never takes the name: it is
  // removed before its file is closed, so kormakx.bat stays as it was, as for a signal.
  ~BatchScript();
  BatchScript(const BatchScript&) = delete;
  BatchScript& operator=(const BatchScript&) = delete;

  // Creates the new script beside the old one, which stays as it is until Finish.
  dos::DosStatus CreateBatchScript();
  // With `convert_first` 1 the list converter's line, then the index builder's line.
  void WriteAreaCommands(int32_t area_number, int16_t convert_first);
  // The one line of a run in which no area needs work.
  void WriteUpToDateLine();
  // Writes out every buffered line and closes the script, which then takes the name: whole,
  // or empty when a line could not be written.
  void Finish();
  // Whether any line could not be written (or the closing reported a failure).
  bool WriteFailed() const { return write_error_.has_value(); }
  // The first failure that met the writing, when WriteFailed.
  dos::DosError WriteError() const { return *write_error_; }

 private:
  void AppendLine(std::string_view text, std::string_view number);
  void WriteBuffered();
  void NoteWriteError(dos::DosStatus status);

  dos::DosServices& dos_;
  dos::DosFile file_;
  std::string buffer_;
  std::optional<dos::DosError> write_error_;
};

}  // namespace planner
