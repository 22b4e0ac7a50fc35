// A bounded table of values found by a text (a host path, a search path's directories), asked
// once for every lookup: open-addressed and never more than half full, the key hashed a word
// at a time, the last entry found at hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

uint64_t HashOfText(std::string_view text);

template <typename Value, size_t kMostEntries>
class TextTable {
 public:
  // The value kept for `key`; a new one, filled by `make(key, value)`, while there is room;
  // nullptr once the table is full and holds none for it.
  template <typename Make>
  Value* FindOrAdd(std::string_view key, Make make) {
    if (last_ != nullptr && last_->key == key) return &last_->value;
    if (slots_.empty()) slots_.resize(kSlots);
    const uint64_t hash = HashOfText(key);
    for (size_t i = hash & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
      Slot& slot = slots_[i];
      if (!slot.used) {
        if (count_ >= kMostEntries) return nullptr;
        slot.used = true;
        slot.hash = hash;
        slot.key = key;
        make(slot.key, slot.value);
        ++count_;
      } else if (slot.hash != hash || slot.key != key) {
        continue;
      }
      last_ = &slot;
      return &slot.value;
    }
  }

 private:
  static constexpr size_t kSlots = [] {
    size_t slots = 1;
    while (slots < 2 * kMostEntries) slots *= 2;
    return slots;
  }();
  struct Slot {
    bool used = false;
    uint64_t hash = 0;
    std::string key;
    Value value{};
  };

  std::vector<Slot> slots_;  // made on first use
  size_t count_ = 0;
  Slot* last_ = nullptr;
};

}  // namespace dos
