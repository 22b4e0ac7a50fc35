#include "farea/area_file.h"

#include <algorithm>
#include <span>

namespace farea {
namespace {

constexpr char kSeparator = '\\';
// The buffer before the first record is read.
constexpr FileAreaRecord kNoRecord{};

}  // namespace

AreaFile::AreaFile(dos::DosServices& dos, console::Console& console)
    : dos_(dos), console_(console), record_(&kNoRecord) {}

void AreaFile::OpenAreaFile(std::string& command_text) {
  if (!command_text.empty() && command_text.back() != kSeparator) command_text += kSeparator;
  const std::string name = command_text + std::string(kAreaFileName);
  const dos::DosStatus opened = Open(name);
  if (opened.ok()) return;
  console_.EndLine();
  console_.Print("Error Opening: ");
  console_.Print(command_text);
  console_.Print(kAreaFileName);
  console_.EndLine();
  throw AreaFileNotOpened{opened.error()};
}

dos::DosStatus AreaFile::Open(const std::string& name) {
  // DOS has no call that only asks whether a file exists: the test is a plain read-only open,
  // closed at once, which never creates the file. Only then is it opened for its records, so
  // a name that is there but cannot be opened again fails the same way as a missing one.
  dos::DosResult<dos::FileHandle> probe = dos_.Open(name, dos::OpenMode::kRead);
  if (!probe.ok()) return probe.error();
  dos::DosStatus closed = dos::DosFile(dos_, probe.value()).Close();
  if (!closed.ok()) return closed;
  // The tool never writes FAREA.DAT, so read access is all it asks for.
  dos::DosResult<dos::FileHandle> opened = dos_.Open(name, dos::OpenMode::kRead);
  if (!opened.ok()) return opened.error();
  file_ = dos::DosFile(dos_, opened.value());
  return dos::DosOk{};
}

dos::DosStatus AreaFile::ReadAreaRecord(int32_t& number) {
  dos::DosResult<int64_t> length = Length();
  if (!length.ok()) return length.error();
  // Exact in 64 bits for every record number a 32-bit counter can reach.
  const int64_t end = int64_t{number} * static_cast<int64_t>(kRecordSize);
  if (number < 1 || end > length.value()) {
    number = 0;
    return dos::DosOk{};
  }
  if (!HoldsAhead(number)) {
    if (!next_.Holds(number)) {
      // Read into the chunk after, never into the one that holds the record in the buffer.
      dos::DosStatus filled = ReadChunk(next_, number, length.value());
      if (!filled.ok()) return filled;
      if (!next_.Holds(number)) {
        // The file was shortened since its length was asked: the record no longer exists.
        number = 0;
        return dos::DosOk{};
      }
    }
    // The chunk after it comes from the spare one, where it was read ahead.
    std::swap(ahead_, next_);
    std::swap(next_, spare_);
    next_.count = 0;
    // The chunk after it too, so that the walk's next lookups can be looked up ahead while
    // it walks this one. When that read fails, the walk reads the chunk again when it gets
    // there, so nothing is lost by it.
    if (RecordFollows(ahead_, length.value())) {
      static_cast<void>(ReadChunk(next_, ahead_.first + ahead_.count, length.value()));
      ReadAheadAfterNext(length.value());
    }
  }
  // The buffer is the record within its chunk: a record is not copied to be looked at.
  record_ = &ahead_.records[static_cast<size_t>(number - ahead_.first)];
  return dos::DosOk{};
}

std::span<const FileAreaRecord> AreaFile::HeldFrom(int32_t number) const {
  for (const Chunk* chunk : {&ahead_, &next_}) {
    if (!chunk->Holds(number)) continue;
    return std::span<const FileAreaRecord>(chunk->records.get(), chunk->room)
        .subspan(static_cast<size_t>(number - chunk->first),
                 static_cast<size_t>(chunk->first + chunk->count - number));
  }
  return {};
}

bool AreaFile::RecordFollows(const Chunk& chunk, int64_t length) {
  const int32_t after = chunk.first + chunk.count;
  return chunk.count > 0 && chunk.count == chunk.asked &&
         int64_t{after} * static_cast<int64_t>(kRecordSize) <= length;
}

size_t AreaFile::RecordsToRead(int32_t number, int64_t length) const {
  const int64_t whole_records_left = length / static_cast<int64_t>(kRecordSize) - (number - 1);
  return static_cast<size_t>(
      std::min<int64_t>(whole_records_left, static_cast<int64_t>(records_per_read_)));
}

void AreaFile::MakeRoom(Chunk& chunk, size_t count) {
  if (chunk.room >= count) return;
  // Room for the first read alone on a small board; else for every read, taken once, as
  // storage given back mid-run costs the walk a flush of the address translations.
  const size_t room = count <= size_t{kFirstReadRecords} ? count : size_t{kReadAheadRecords};
  chunk.records = std::make_unique_for_overwrite<FileAreaRecord[]>(room);
  chunk.room = room;
}

std::span<uint8_t> AreaFile::BytesOf(Chunk& chunk, size_t count) {
  static_assert(sizeof(FileAreaRecord) == kRecordSize, "records lie back to back");
  return {reinterpret_cast<uint8_t*>(chunk.records.get()), count * kRecordSize};
}

dos::DosStatus AreaFile::ReadChunk(Chunk& chunk, int32_t number, int64_t length) {
  // What the chunk held is gone once a read into it has begun, whether or not it succeeds.
  chunk.count = 0;
  const size_t count = RecordsToRead(number, length);
  chunk.asked = static_cast<int32_t>(count);
  records_per_read_ = std::min(2 * records_per_read_, kReadAheadRecords);
  MakeRoom(chunk, count);
  dos::DosResult<size_t> read =
      dos_.ReadAt(file_.handle(), int64_t{number - 1} * static_cast<int64_t>(kRecordSize),
                  BytesOf(chunk, count));
  if (!read.ok()) return read.error();
  chunk.first = number;
  chunk.count = static_cast<int32_t>(read.value() / kRecordSize);
  return dos::DosOk{};
}

void AreaFile::ReadAheadAfterNext(int64_t length) {
  if (!RecordFollows(next_, length)) return;
  const int32_t after = next_.first + next_.count;
  // Asked as ReadChunk will ask for it, so that the read made ahead is the one it takes.
  const size_t count = RecordsToRead(after, length);
  MakeRoom(spare_, count);
  dos_.ReadAheadAt(file_.handle(), int64_t{after - 1} * static_cast<int64_t>(kRecordSize),
                   BytesOf(spare_, count));
}

dos::DosStatus AreaFile::CloseAreaFile() {
  return file_.Close();
}

dos::DosResult<int64_t> AreaFile::Length() {
  return dos_.Length(file_.handle());
}

}  // namespace farea
