#include "console/console_integer.h"

namespace console {

ConsoleIntegerText::ConsoleIntegerText(int32_t value) {
  // Widened so that the magnitude of INT32_MIN fits.
  int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
  std::array<char, kMaxLength> digits{};
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  text_[length_++] = value < 0 ? '-' : ' ';
  while (count > 0) text_[length_++] = digits[--count];
  text_[length_++] = ' ';
}

}  // namespace console
