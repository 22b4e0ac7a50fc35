// Looks up a file's directory entry through the DOS find-first service and answers its stamp.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dirent/dir_entry.h"
#include "dos/dos_services.h"
#include "dos/find_first_client.h"

namespace dirent {

// Every directory attribute bit: ordinary, hidden, system and directory entries all match.
constexpr int16_t kAnyAttribute = 63;

// Owns the transfer area and the two register blocks (in its find-first client) and the one
// directory entry of the run.
class EntryLookup {
 public:
  explicit EntryLookup(dos::DosServices& dos) : client_(dos) {}
  EntryLookup(const EntryLookup&) = delete;
  EntryLookup& operator=(const EntryLookup&) = delete;

  // With the option "DT", `result` becomes the stamp of the first entry matching
  // `search_path`, or the stamp of an empty entry when nothing matches. Other options leave
  // `result` as it is.
  void LookupEntry(std::string_view option, std::string_view search_path, std::string& result);
  // Makes the buffer at `buffer_offset` of the data segment DOS's disk transfer area.
  void SetTransferArea(uint16_t buffer_offset) { client_.SetTransferArea(buffer_offset); }
  // 0 and `entry` filled from the transfer area, or the DOS error code and `entry` untouched.
  int16_t FindFirstEntry(int16_t mask, std::string_view search_path, DirEntry& entry);
  // Copies the fields of the transfer area into `entry`.
  void CopyEntry(DirEntry& entry);
  // The search paths LookupEntry will be asked for next, in order: DOS may look them up ahead.
  void LookAhead(std::span<const std::string_view> search_paths) {
    client_.LookAhead(search_paths);
  }
  // No more search paths will be hinted.
  void EndLookAhead() { client_.EndLookAhead(); }

  const DirEntry& Entry() const { return entry_; }
  uint16_t TransferArea() const { return client_.TransferAreaOffset(); }

 private:
  dos::FindFirstClient client_;
  DirEntry entry_;
};

}  // namespace dirent
