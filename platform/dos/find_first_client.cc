#include "dos/find_first_client.h"

#include <algorithm>
#include <cstring>

namespace dos {

FindFirstClient::FindFirstClient(DosServices& dos, uint16_t search_path_room)
    : dos_(dos),
      memory_(dos.Memory()),
      transfer_area_(memory_.Reserve(kTransferAreaSize)),
      search_path_(memory_.Reserve(search_path_room)),
      search_path_room_(search_path_room) {}

void FindFirstClient::SetTransferArea(uint16_t buffer_offset) {
  registers_.ax = ServiceWord(kSetTransferAreaFunction);
  registers_.ds = DataSegment::kSegment;
  registers_.dx = buffer_offset;
  dos_.CallDosService(kDosInterrupt, registers_, registers_);
}

SearchOutcome FindFirstClient::FindFirst(uint16_t mask, std::string_view search_path) {
  registers_.ax = ServiceWord(kFindFirstFunction);
  registers_.cx = mask;
  if (search_path.size() >= search_path_room_) {
    return {false, DosError{DosFailure::kPathNotFound}.Code()};
  }
  const std::span<uint8_t> text = memory_.Bytes(search_path_, search_path_room_);
  std::memcpy(text.data(), search_path.data(), search_path.size());
  text[search_path.size()] = 0;
  registers_.ds = DataSegment::kSegment;
  registers_.dx = search_path_;
  dos_.CallDosService(kDosInterrupt, registers_, registers_);
  if ((registers_.flags & kCarryFlag) == 0) return {true, 0};
  return {false, registers_.ax};
}

TransferAreaView FindFirstClient::TransferArea() {
  return TransferAreaView(
      memory_.Bytes(transfer_area_, kTransferAreaSize).subspan<0, kTransferAreaSize>());
}

void FindFirstClient::LookAhead(std::span<const std::string_view> search_paths) {
  // A path without room never reaches DOS, so it is no search to come.
  hinted_.clear();
  for (const std::string_view search_path : search_paths) {
    if (search_path.size() < search_path_room_) hinted_.push_back(search_path);
  }
  dos_.LookAhead(hinted_);
}

}  // namespace dos
