#include "tests/dos/search_call.h"

#include <algorithm>
#include <cassert>

namespace testing_support {

using platform::DataSegment;
using platform::RegisterSet;

namespace {

constexpr uint16_t kSetTransferArea = platform::ServiceWord(platform::kSetTransferAreaFunction);
constexpr uint16_t kFindFirst = platform::ServiceWord(platform::kFindFirstFunction);

uint32_t LittleEndian(const uint8_t* bytes, size_t count) {
  uint32_t value = 0;
  for (size_t i = count; i > 0; --i) value = (value << 8) | bytes[i - 1];
  return value;
}

}  // namespace

uint16_t SearchAnswer::Time() const {
  return static_cast<uint16_t>(LittleEndian(&area[platform::kTimeOffset], 2));
}
uint16_t SearchAnswer::Date() const {
  return static_cast<uint16_t>(LittleEndian(&area[platform::kDateOffset], 2));
}
uint32_t SearchAnswer::Size() const {
  return LittleEndian(&area[platform::kSizeOffset], 4);
}

std::string SearchAnswer::Name() const {
  const auto first = area.begin() + platform::kNameOffset;
  const auto last = first + platform::kNameFieldSize;
  return std::string(first, std::find(first, last, uint8_t{0}));
}

SearchCall::SearchCall(platform::DosServices& dos)
    : dos_(dos),
      area_offset_(dos.Memory().Reserve(platform::kTransferAreaSize)),
      specification_offset_(dos.Memory().Reserve(kSpecificationSize)) {}

std::span<uint8_t> SearchCall::Area() {
  return dos_.Memory().Bytes(area_offset_, platform::kTransferAreaSize);
}

SearchAnswer SearchCall::Find(std::string_view specification, uint16_t mask) {
  assert(specification.size() < kSpecificationSize);
  RegisterSet in;
  RegisterSet out;
  in.ax = kSetTransferArea;
  in.ds = DataSegment::kSegment;
  in.dx = area_offset_;
  dos_.CallDosService(platform::kDosInterrupt, in, out);

  std::span<uint8_t> buffer = dos_.Memory().Bytes(specification_offset_, kSpecificationSize);
  std::copy(specification.begin(), specification.end(), buffer.begin());
  buffer[specification.size()] = 0;
  in.ax = kFindFirst;
  in.cx = mask;
  in.dx = specification_offset_;
  dos_.CallDosService(platform::kDosInterrupt, in, out);

  SearchAnswer answer;
  answer.carry = (out.flags & platform::kCarryFlag) != 0;
  answer.ax = out.ax;
  std::copy_n(Area().begin(), platform::kTransferAreaSize, answer.area.begin());
  return answer;
}

}  // namespace testing_support
