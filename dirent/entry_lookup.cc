#include "dirent/entry_lookup.h"

#include <algorithm>

#include "dirent/stamp_text.h"

namespace dirent {
namespace {

constexpr std::string_view kStampOption = "DT";
// AH = service, AL = 0.
constexpr uint16_t kSetTransferArea = 0x1A00;
constexpr uint16_t kFindFirst = 0x4E00;
// What DOS answers for a path it cannot take.
constexpr int16_t kPathNotFound = 3;

uint16_t WordAt(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

}  // namespace

EntryLookup::EntryLookup(dos::DosServices& dos)
    : dos_(dos),
      transfer_area_(dos.Memory().Reserve(dos::kTransferAreaSize)),
      file_spec_(dos.Memory().Reserve(kFileSpecRoom)) {}

void EntryLookup::LookupEntry(std::string_view option, std::string_view spec, std::string& result) {
  SetTransferArea(transfer_area_);
  const int16_t code = FindFirstEntry(kAnyAttribute, spec, entry_);
  if (option == kStampOption) {
    // A failed search leaves the entry of the previous file; its stamp must not be handed on.
    const StampCharacters stamp =
        code == 0 ? StampTextCharacters(entry_.date, entry_.time) : StampTextCharacters(0, 0);
    result.assign(stamp.data(), stamp.size());
  }
}

void EntryLookup::SetTransferArea(uint16_t buffer_offset) {
  in_.ax = kSetTransferArea;
  in_.ds = dos::DataSegment::kSegment;
  in_.dx = buffer_offset;
  dos_.CallDosService(dos::kDosInterrupt, in_, out_);
}

int16_t EntryLookup::FindFirstEntry(int16_t mask, std::string_view spec, DirEntry& entry) {
  in_.ax = kFindFirst;
  in_.cx = static_cast<uint16_t>(mask);
  if (spec.size() >= kFileSpecRoom) return kPathNotFound;
  std::span<uint8_t> text = dos_.Memory().Bytes(file_spec_, kFileSpecRoom);
  std::copy(spec.begin(), spec.end(), text.begin());
  text[spec.size()] = 0;
  in_.ds = dos::DataSegment::kSegment;
  in_.dx = file_spec_;
  dos_.CallDosService(dos::kDosInterrupt, in_, out_);
  auto code = static_cast<int16_t>(out_.ax);
  if ((out_.flags & dos::kCarryFlag) == 0) {
    CopyEntry(entry);
    code = 0;
  }
  return code;
}

void EntryLookup::CopyEntry(DirEntry& entry) {
  std::span<const uint8_t> area = dos_.Memory().Bytes(transfer_area_, dos::kTransferAreaSize);
  std::copy_n(area.begin() + dos::kNameOffset, kEntryNameWidth, entry.name.begin());
  entry.size = static_cast<int32_t>(WordAt(area, dos::kSizeOffset) |
                                    (uint32_t{WordAt(area, dos::kSizeOffset + 2)} << 16));
  entry.date = WordAt(area, dos::kDateOffset);
  entry.time = WordAt(area, dos::kTimeOffset);
  entry.attribute = area[dos::kAttributeOffset];
}

void EntryLookup::LookAhead(std::span<const std::string_view> specs) {
  // Only the searches that reach DOS: a spec without room never does.
  hinted_.clear();
  for (const std::string_view spec : specs) {
    if (spec.size() < kFileSpecRoom) hinted_.push_back(spec);
  }
  dos_.LookAhead(hinted_);
}

void EntryLookup::EndLookAhead() {
  dos_.EndLookAhead();
}

}  // namespace dirent
