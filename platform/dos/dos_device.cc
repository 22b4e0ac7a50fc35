#include "dos/dos_device.h"

#include <array>

namespace dos {

namespace {

constexpr std::array<std::string_view, 12> kDevices = {
    "CON", "NUL", "AUX", "PRN", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

}  // namespace

std::optional<std::string_view> DeviceNamed(const NameForm& name) {
  const std::string_view field(name.data(), kNameFieldLength);
  for (const std::string_view device : kDevices) {
    // Most names share no first two letters with any device, and are passed over untrimmed.
    if (field[0] != device[0] || field[1] != device[1]) continue;
    if (field.substr(0, field.find_last_not_of(' ') + 1) == device) return device;
  }
  return std::nullopt;
}

}  // namespace dos
