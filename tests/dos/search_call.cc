#include "tests/dos/search_call.h"

#include <algorithm>
#include <cassert>

namespace testing_support {

using dos::DataSegment;
using dos::RegisterSet;

namespace {

constexpr uint16_t kSetTransferArea = dos::ServiceWord(dos::kSetTransferAreaFunction);
constexpr uint16_t kFindFirst = dos::ServiceWord(dos::kFindFirstFunction);

uint32_t LittleEndian(const uint8_t* bytes, size_t count) {
  uint32_t value = 0;
  for (size_t i = count; i > 0; --i) value = (value << 8) | bytes[i - 1];
  return value;
}

}  // namespace

uint16_t SearchAnswer::Time() const {
  return static_cast<uint16_t>(LittleEndian(&area[dos::kTimeOffset], 2));
}
uint16_t SearchAnswer::Date() const {
  return static_cast<uint16_t>(LittleEndian(&area[dos::kDateOffset], 2));
}
uint32_t SearchAnswer::Size() const {
  return LittleEndian(&area[dos::kSizeOffset], 4);
}

std::string SearchAnswer::Name() const {
  const auto first = area.begin() + dos::kNameOffset;
  const auto last = first + dos::kNameFieldSize;
  return std::string(first, std::find(first, last, uint8_t{0}));
}

SearchCall::SearchCall(dos::DosServices& dos)
    : dos_(dos),
      area_offset_(dos.Memory().Reserve(dos::kTransferAreaSize)),
      specification_offset_(dos.Memory().Reserve(kSpecificationSize)) {}

std::span<uint8_t> SearchCall::Area() {
  return dos_.Memory().Bytes(area_offset_, dos::kTransferAreaSize);
}

SearchAnswer SearchCall::Find(std::string_view specification, uint16_t mask) {
  assert(specification.size() < kSpecificationSize);
  RegisterSet in;
  RegisterSet out;
  in.ax = kSetTransferArea;
  in.ds = DataSegment::kSegment;
  in.dx = area_offset_;
  dos_.CallDosService(dos::kDosInterrupt, in, out);

  std::span<uint8_t> buffer = dos_.Memory().Bytes(specification_offset_, kSpecificationSize);
  std::copy(specification.begin(), specification.end(), buffer.begin());
  buffer[specification.size()] = 0;
  in.ax = kFindFirst;
  in.cx = mask;
  in.dx = specification_offset_;
  dos_.CallDosService(dos::kDosInterrupt, in, out);

  SearchAnswer answer;
  answer.carry = (out.flags & dos::kCarryFlag) != 0;
  answer.ax = out.ax;
  std::copy_n(Area().begin(), dos::kTransferAreaSize, answer.area.begin());
  return answer;
}

}  // namespace testing_support
