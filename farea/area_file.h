// The open FAREA.DAT and the program's one record buffer: opening, reading by number, closing.
#pragma once

#include <cstdint>
#include <string>

#include "farea/file_area_record.h"
#include "platform/console.h"
#include "platform/dos_services.h"

namespace farea {

constexpr std::string_view kAreaFileName = "FAREA.DAT";

class AreaFile {
 public:
  AreaFile(platform::DosServices& dos, platform::Console& console);

  // Appends "\" to `command_text` unless it is empty or ends in one, then opens the FAREA.DAT
  // it names for reading. On any failure prints "Error Opening: " with that name and ends the
  // program with status 0 (throws platform::ProgramExit); never creates the file.
  void OpenAreaFile(std::string& command_text);
  // Loads record `number` (from 1) into the buffer. When it does not lie wholly within the
  // file's current length, sets `number` to 0 and leaves the buffer as it was. A device error
  // is returned with `number` and the buffer unchanged.
  platform::DosStatus ReadAreaRecord(int32_t& number);
  platform::DosStatus CloseAreaFile();
  // The open file's current length in bytes.
  platform::DosResult<int64_t> Length();

  const FileAreaRecord& Record() const { return record_; }

 private:
  platform::DosStatus Open(const std::string& name);

  platform::DosServices& dos_;
  platform::Console& console_;
  platform::DosFile file_;
  FileAreaRecord record_;
  // A read lands here first, so that a short or failed read never leaves half a record.
  FileAreaRecord incoming_;
};

}  // namespace farea
