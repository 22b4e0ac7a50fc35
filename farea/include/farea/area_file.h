// The open FAREA.DAT and the program's one record buffer: opening, reading by number, closing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "console/console.h"
#include "dos/dos_services.h"
#include "farea/file_area_record.h"

namespace farea {

constexpr std::string_view kAreaFileName = "FAREA.DAT";
// Records are read this many at a time at most, so that a large board costs few reads and the
// lookups ahead of the walk can reach several hundred records past it.
constexpr int32_t kReadAheadRecords = 320;
// The first read takes this many, and each one after twice as many as the one before, so that a
// small board does not wait on records it does not have.
constexpr int32_t kFirstReadRecords = 64;

// Thrown by OpenAreaFile once its message is shown: the run ends there, as an ordinary end.
struct AreaFileNotOpened {
  dos::DosError error;  // what the opening met
};

class AreaFile {
 public:
  AreaFile(dos::DosServices& dos, console::Console& console);

  // Appends "\" to `command_text` unless it is empty or ends in one, then opens the FAREA.DAT
  // it names for reading. On any failure prints "Error Opening: " with that name and ends the
  // run (throws AreaFileNotOpened); never creates the file.
  void OpenAreaFile(std::string& command_text);
  // Loads record `number` (from 1) into the buffer. When it does not lie wholly within the
  // file's current length, sets `number` to 0 and leaves the buffer as it was. A device error
  // is returned with `number` and the buffer unchanged.
  dos::DosStatus ReadAreaRecord(int32_t& number);
  dos::DosStatus CloseAreaFile();
  // The open file's current length in bytes.
  dos::DosResult<int64_t> Length();

  const FileAreaRecord& Record() const { return *record_; }
  // The records read ahead from `number` on, in one piece (a later piece may follow), for a
  // look at what the walk comes to next; empty when `number` is not among them.
  std::span<const FileAreaRecord> HeldFrom(int32_t number) const;

 private:
  dos::DosStatus Open(const std::string& name);
  // Records read ahead, from `first` on, `count` of them, in room for `room`: as many as the
  // largest read into it asked for, so that a small board takes little memory.
  struct Chunk {
    std::unique_ptr<FileAreaRecord[]> records;
    size_t room = 0;
    int32_t first = 0;
    int32_t count = 0;
    int32_t asked = 0;  // the records its read asked for: fewer came at the file's end

    bool Holds(int32_t number) const { return number >= first && number - first < count; }
  };
  bool HoldsAhead(int32_t number) const { return ahead_.Holds(number); }
  // Whether `chunk` was read whole and a whole record of the file's `length` follows it.
  static bool RecordFollows(const Chunk& chunk, int64_t length);
  // How many whole records the next read from `number` on takes, within `length`.
  size_t RecordsToRead(int32_t number, int64_t length) const;
  // Gives `chunk` room for `count` records, when it has less.
  static void MakeRoom(Chunk& chunk, size_t count);
  // The bytes of `chunk` for `count` records.
  static std::span<uint8_t> BytesOf(Chunk& chunk, size_t count);
  // Reads into `chunk` the whole records from `number` on, as many as it holds, within `length`.
  dos::DosStatus ReadChunk(Chunk& chunk, int32_t number, int64_t length);
  // Has the services read ahead into `spare_` the chunk that follows `next_`.
  void ReadAheadAfterNext(int64_t length);

  dos::DosServices& dos_;
  console::Console& console_;
  int32_t records_per_read_ = kFirstReadRecords;
  // Records read ahead of the walk, the chunk it is in and the one after; a short or failed
  // read goes into the one after, so it never touches the record in the buffer. The spare one
  // is being read ahead, the chunk after the one after, and holds nothing the walk may read.
  Chunk ahead_;
  Chunk next_;
  Chunk spare_;
  // The buffer: a record of `ahead_` (whose storage a swap of the chunks keeps in place), or
  // an empty record before the first is read.
  const FileAreaRecord* record_;
  // After the chunks: closed before their storage goes, it ends a read ahead into them.
  dos::DosFile file_;
};

}  // namespace farea
