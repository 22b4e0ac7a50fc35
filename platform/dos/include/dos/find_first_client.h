// Find first as a DOS program asks for it through the register call: the transfer area set
// (AH=1Ah), the search path written into the data segment and searched for (AH=4Eh), the
// entry read back from the transfer area.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "dos/transfer_area.h"

namespace dos {

// How a search ended: found, or the DOS error code (AX with the carry flag set).
struct SearchOutcome {
  bool found = false;
  uint16_t code = 0;  // 0 when found
};

class FindFirstClient {
 public:
  // Room for a search path and its zero byte; a longer path fails as one DOS cannot take.
  static constexpr uint16_t kSearchPathRoom = 256;

  // Reserves a transfer area and the search path's room in the data segment, once.
  explicit FindFirstClient(DosServices& dos, uint16_t search_path_room = kSearchPathRoom);
  FindFirstClient(const FindFirstClient&) = delete;
  FindFirstClient& operator=(const FindFirstClient&) = delete;

  // Makes the buffer at `buffer_offset` of the data segment DOS's disk transfer area.
  void SetTransferArea(uint16_t buffer_offset);
  // Searches for the first entry matching `search_path` (handed over unchanged) and `mask`.
  SearchOutcome FindFirst(uint16_t mask, std::string_view search_path);
  // Hints the search paths FindFirst will be asked for next, those that reach DOS.
  void LookAhead(std::span<const std::string_view> search_paths);
  void EndLookAhead() { dos_.EndLookAhead(); }

  // The client's own transfer area: where it lies and what the last search left in it.
  uint16_t TransferAreaOffset() const { return transfer_area_; }
  TransferAreaView TransferArea();
  // The registers as the last service call left them.
  const RegisterSet& Output() const { return registers_; }

 private:
  DosServices& dos_;
  // The services' one data segment, asked for once: it stays where it is as long as they do.
  DataSegment& memory_;
  uint16_t transfer_area_;
  uint16_t search_path_;
  uint16_t search_path_room_;
  // One set, as a DOS program's registers are: each call sets only the words its service reads,
  // and the service leaves its results in place. Never copied: a copy read right after the
  // words were written waits for each of them to reach memory.
  RegisterSet registers_;
  std::vector<std::string_view> hinted_;  // kept between hints so that its room is reused
};

}  // namespace dos
