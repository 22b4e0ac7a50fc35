#include <charconv>

#include "dos/host/replacement_file.h"

namespace dos {

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr size_t kRandomDigits = 16;
// A process number beyond this is none a host gives (Linux's limit is 2^22).
constexpr uint64_t kLargestProcess = 0x7fffffff;

}  // namespace

std::string TemporaryNamePrefix(const std::string& final_path, std::string_view separators,
                                uint64_t process) {
  const size_t separator = final_path.find_last_of(separators);
  const size_t name_start = separator == std::string::npos ? 0 : separator + 1;
  return final_path.substr(0, name_start) + "." + final_path.substr(name_start) + "." +
         std::to_string(process);
}

std::string TemporaryName(const std::string& final_path, std::string_view separators,
                          uint64_t process, uint64_t random) {
  std::string name = TemporaryNamePrefix(final_path, separators, process) + ".";
  for (size_t digit = kRandomDigits; digit-- > 0;) name += kHexDigits[(random >> (4 * digit)) & 15];
  return name;
}

std::optional<uint64_t> TemporaryNameProcess(std::string_view name, std::string_view final_name) {
  if (!name.starts_with('.')) return std::nullopt;
  name.remove_prefix(1);
  if (!name.starts_with(final_name)) return std::nullopt;
  name.remove_prefix(final_name.size());
  if (!name.starts_with('.')) return std::nullopt;
  name.remove_prefix(1);
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view process_text = name.substr(0, dot);
  const std::string_view random_text = name.substr(dot + 1);
  // Written by TemporaryName only: decimal without a sign or a leading zero, then the digits.
  if (process_text.empty() || process_text.front() == '0') return std::nullopt;
  if (random_text.size() != kRandomDigits ||
      random_text.find_first_not_of(kHexDigits) != std::string_view::npos) {
    return std::nullopt;
  }
  uint64_t process = 0;
  const auto [end, error] =
      std::from_chars(process_text.data(), process_text.data() + process_text.size(), process);
  if (error != std::errc{} || end != process_text.data() + process_text.size() ||
      process > kLargestProcess) {
    return std::nullopt;
  }
  return process;
}

}  // namespace dos
