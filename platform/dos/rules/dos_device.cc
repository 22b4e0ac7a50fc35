#include "dos/dos_device.h"

#include <array>

namespace dos {

namespace {

constexpr std::array<std::string_view, 12> kDevices = {
    "CON", "NUL", "AUX", "PRN", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

}  // namespace

std::optional<std::string_view> DeviceNamed(const NameForm& name) {
  // Every device name is three to six letters long: a name field blank from the fourth letter
  // on or the seventh not blank, as most are, is passed over at once.
  constexpr size_t kShortest = 3;
  constexpr size_t kLongest = 6;
  if (name[kShortest] == ' ' ? name[kShortest - 1] == ' ' : name[kLongest] != ' ') {
    return std::nullopt;
  }
  const std::string_view field(name.data(), kNameFieldLength);
  const std::string_view trimmed = field.substr(0, field.find_last_not_of(' ') + 1);
  for (const std::string_view device : kDevices) {
    if (trimmed == device) return device;
  }
  return std::nullopt;
}

}  // namespace dos
