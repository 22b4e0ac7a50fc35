#include "dos/dosbox_short_names.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace dos {

namespace {

constexpr char kDot = '.';
constexpr char kTilde = '~';
// From the first dot on, more than a dot and three letters is a long extension.
constexpr size_t kLongestExtensionWithDot = 1 + kExtensionFieldLength;
constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

// C's strncmp over views: the end of a view counts as a zero byte, bytes compare unsigned.
int CompareAsC(std::string_view a, std::string_view b, size_t limit = kNoLimit) {
  for (size_t i = 0; i < limit; ++i) {
    const int left = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const int right = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    if (left != right) return left < right ? -1 : 1;
    if (left == 0) return 0;
  }
  return 0;
}

// DOSBox's CompareShortname: a made-up name stands for every name that begins with its first
// letters, as many as the name's own (at most 8) leave room for beside the "~N".
int CompareWithMadeUp(std::string_view name, std::string_view made_up) {
  const size_t tilde = made_up.find(kTilde);
  if (tilde == std::string_view::npos) return CompareAsC(name, made_up);
  size_t compared = tilde;
  const size_t number_size = std::min(made_up.find(kDot, tilde), made_up.size()) - tilde;
  const size_t base = std::min({name.find(kDot), name.size(), kNameFieldLength});
  if (base > compared + number_size) compared = base - number_size;
  return CompareAsC(name, made_up, compared);
}

// DOSBox drops one dot that ends a name, but leaves "." and ".." alone.
void RemoveTrailingDot(std::string& name) {
  if (name.empty() || name.back() != kDot) return;
  if (name.size() == 1 || (name.size() == 2 && name.front() == kDot)) return;
  name.pop_back();
}

}  // namespace

DosboxShortNames::DosboxShortNames() : shown_{".", ".."} {}

DosboxShortName DosboxShortNames::Next(std::string_view host_name) {
  std::string upper = Capitalised(host_name);
  const size_t before_blanks = upper.size();
  std::erase(upper, ' ');
  bool make_up = upper.size() != before_blanks;
  std::string_view name = upper;
  size_t dot = name.find(kDot);
  if (dot != std::string_view::npos && name.size() - dot > kLongestExtensionWithDot) {
    name.remove_prefix(std::min(name.find_first_not_of(kDot), name.size()));
    make_up = true;
    dot = name.find(kDot);
  }
  const size_t base = std::min(dot, name.size());
  make_up = make_up || base > kNameFieldLength;
  if (!make_up) {
    std::string as_shown(name);
    RemoveTrailingDot(as_shown);
    make_up = shown_.contains(as_shown);
  }
  std::string shown;
  if (make_up) {
    const uint32_t number = NextNumber(name);
    const std::string digits = std::to_string(number);
    const size_t kept =
        base + digits.size() + 1 > kNameFieldLength ? kNameFieldLength - digits.size() - 1 : base;
    shown = std::string(name.substr(0, kept)) + kTilde + digits;
    if (dot != std::string_view::npos) {
      shown += name.substr(name.rfind(kDot), kLongestExtensionWithDot);
    }
    shown.resize(std::min(shown.size(), ShortNameText::kMostLength));
    std::string before_trim = shown;
    RemoveTrailingDot(shown);
    KeepMadeUp(shown, before_trim, number);
  } else {
    shown = name;
    RemoveTrailingDot(shown);
  }
  shown_.insert(shown);
  return {ShortNameText(shown), make_up};
}

// DOSBox's CreateShortNameID, step for step: a binary search for a made-up name that stands
// for `name`, then forward while the next one does too; one more than the last one's number.
uint32_t DosboxShortNames::NextNumber(std::string_view name) const {
  if (made_up_.empty()) return 1;
  uint32_t found = 0;
  ptrdiff_t low = 0;
  ptrdiff_t high = static_cast<ptrdiff_t>(made_up_.size()) - 1;
  while (low <= high) {
    ptrdiff_t mid = (low + high) / 2;
    const int order = CompareWithMadeUp(name, made_up_[static_cast<size_t>(mid)].name);
    if (order > 0) {
      low = mid + 1;
    } else if (order < 0) {
      high = mid - 1;
    } else {
      do {
        found = made_up_[static_cast<size_t>(mid)].number;
        ++mid;
      } while (static_cast<size_t>(mid) < made_up_.size() &&
               CompareWithMadeUp(name, made_up_[static_cast<size_t>(mid)].name) == 0);
      break;
    }
  }
  return found + 1;
}

// Where DOSBox inserts a made-up name: at the end unless it is less than the last, else before
// the first that is greater, compared as it was before its ending dot was dropped.
void DosboxShortNames::KeepMadeUp(std::string name, std::string_view before_trim, uint32_t number) {
  auto at = made_up_.end();
  if (!made_up_.empty() && CompareAsC(before_trim, made_up_.back().name) < 0) {
    at = std::find_if(made_up_.begin(), made_up_.end(), [&](const MadeUp& made_up) {
      return CompareAsC(before_trim, made_up.name) < 0;
    });
  }
  made_up_.insert(at, {std::move(name), number});
}

NameForm FormOfShownName(std::string_view shown) {
  NameForm form;
  form.fill(' ');
  const size_t dot = shown.rfind(kDot);
  const std::string_view base = shown.substr(0, dot);
  base.substr(0, kNameFieldLength).copy(form.data(), kNameFieldLength);
  if (dot != std::string_view::npos) {
    shown.substr(dot + 1, kExtensionFieldLength)
        .copy(form.data() + kNameFieldLength, kExtensionFieldLength);
  }
  return form;
}

}  // namespace dos
