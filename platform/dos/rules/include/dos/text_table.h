// A bounded table of values found by a text (a host path, a search path's directories), asked
// once for every lookup: open-addressed and never more than half full, the key hashed a word
// at a time, the last entry found at hand. It grows with what it holds, so a small board pays
// for a small table; values never move, so pointers to them last until Clear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dos {

uint64_t HashOfText(std::string_view text);

template <typename Value, size_t kMostEntries>
class TextTable {
 public:
  // The value kept for `key`; else a new one, filled by `make(key, value)`, while there is
  // room and `make` returns true (a key it refuses is asked again next time); else nullptr.
  template <typename Make>
  Value* FindOrAdd(std::string_view key, Make make) {
    if (last_ != nullptr && last_->key == key) return &last_->value;
    if (slots_.empty()) slots_.resize(kFirstSlots);
    const uint64_t hash = HashOfText(key);
    size_t i = hash & (slots_.size() - 1);
    for (; slots_[i].entry != nullptr; i = (i + 1) & (slots_.size() - 1)) {
      Entry& entry = *slots_[i].entry;
      if (slots_[i].hash == hash && entry.key == key) {
        last_ = &entry;
        return &entry.value;
      }
    }
    if (entries_.size() >= kMostEntries) return nullptr;
    Entry& entry = entries_.emplace_back();
    entry.key = key;
    if (!make(entry.key, entry.value)) {
      entries_.pop_back();
      return nullptr;
    }
    slots_[i] = {hash, &entry};
    if (2 * entries_.size() > slots_.size()) Grow();
    last_ = &entry;
    return &entry.value;
  }

  // Forgets every entry; pointers to them are no longer valid.
  void Clear() {
    entries_.clear();
    slots_.clear();
    last_ = nullptr;
  }

 private:
  static constexpr size_t kFirstSlots = 16;
  struct Entry {
    std::string key;
    Value value{};
  };
  struct Slot {
    uint64_t hash = 0;
    Entry* entry = nullptr;  // none: an empty slot (entries never move, so the pointer lasts)
  };

  // Twice the slots, each entry put where its hash now leads.
  void Grow() {
    std::vector<Slot> grown(2 * slots_.size());
    for (const Slot& slot : slots_) {
      if (slot.entry == nullptr) continue;
      size_t i = slot.hash & (grown.size() - 1);
      while (grown[i].entry != nullptr) i = (i + 1) & (grown.size() - 1);
      grown[i] = slot;
    }
    slots_ = std::move(grown);
  }

  std::deque<Entry> entries_;  // in the order they came; a deque keeps them where they are
  std::vector<Slot> slots_;    // made on first use
  Entry* last_ = nullptr;
};

}  // namespace dos
