// The names DOS gives its character devices, found in every directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dos/dos_name.h"

namespace dos {

constexpr uint8_t kDeviceAttribute = 0x40;

// The device a name stands for (its extension does not count, as on DOS: "NUL.TXT" is NUL),
// in capitals; nothing for any other name.
std::optional<std::string_view> DeviceNamed(const NameForm& name);

}  // namespace dos
