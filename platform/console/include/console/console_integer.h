// The console's number form (" 3 ", "-3 ") built in a fixed buffer, so printing a number
// allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console {

class ConsoleIntegerText {
 public:
  explicit ConsoleIntegerText(int32_t value);
  std::string_view View() const { return std::string_view(text_.data(), length_); }

 private:
  // Sign or blank, ten digits, trailing blank.
  static constexpr std::size_t kMaxLength = 12;
  std::array<char, kMaxLength> text_{};
  std::size_t length_ = 0;
};

}  // namespace console
