#include "dirent/entry_lookup.h"

#include <cstring>
#include <span>

#include "dirent/stamp_text.h"

namespace dirent {
namespace {

constexpr std::string_view kStampOption = "DT";

}  // namespace

void EntryLookup::LookupEntry(std::string_view option, std::string_view search_path,
                              std::string& result) {
  SetTransferArea(client_.TransferAreaOffset());
  const int16_t code = FindFirstEntry(kAnyAttribute, search_path, entry_);
  if (option == kStampOption) {
    // A failed search leaves the entry of the previous file; its stamp must not be handed on.
    const StampCharacters stamp = code == 0 ? StampText(entry_.date, entry_.time) : StampText(0, 0);
    result.assign(stamp.data(), stamp.size());
  }
}

int16_t EntryLookup::FindFirstEntry(int16_t mask, std::string_view search_path, DirEntry& entry) {
  const dos::SearchOutcome outcome = client_.FindFirst(static_cast<uint16_t>(mask), search_path);
  if (outcome.found) CopyEntry(entry);
  return static_cast<int16_t>(outcome.code);
}

void EntryLookup::CopyEntry(DirEntry& entry) {
  const dos::TransferAreaView area = client_.TransferArea();
  // A copy of a known 13 bytes between two buffers that never overlap: a few moves, no call.
  const std::span<const uint8_t, kEntryNameWidth> name = area.NameField();
  std::memcpy(entry.name.data(), name.data(), kEntryNameWidth);
  entry.size = static_cast<int32_t>(area.Size());
  entry.date = area.Date();
  entry.time = area.Time();
  entry.attribute = area.Attribute();
}

}  // namespace dirent
