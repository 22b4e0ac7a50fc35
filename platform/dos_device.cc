#include "platform/dos_device.h"

#include <array>

namespace platform {

namespace {

constexpr std::array<std::string_view, 12> kDevices = {
    "CON", "NUL", "AUX", "PRN", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

}  // namespace

std::optional<std::string_view> DeviceNamed(const NameForm& name) {
  std::string_view base(name.data(), kNameFieldLength);
  base = base.substr(0, base.find_last_not_of(' ') + 1);
  for (const std::string_view device : kDevices) {
    if (base == device) return device;
  }
  return std::nullopt;
}

}  // namespace platform
