#include "bench/folded_listing.h"

#include <dirent.h>

#include <cstddef>
#include <cstring>

namespace bench {
namespace {

constexpr size_t kBlockSize = 64 * 1024;

constexpr unsigned char Fold(unsigned char c) {
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

bool SameFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// FNV-1a over the name in capitals.
uint64_t FoldedHash(std::string_view name) {
  uint64_t hash = 14695981039346656037ULL;
  for (const char c : name) {
    hash = (hash ^ Fold(static_cast<unsigned char>(c))) * 1099511628211ULL;
  }
  return hash;
}

}  // namespace

bool FoldedListing::Read(int fd) {
  for (;;) {
    auto block = std::make_unique<char[]>(kBlockSize);
    const ssize_t got = getdents64(fd, block.get(), kBlockSize);
    if (got < 0) return false;
    if (got == 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(block.get() + at);
      names_.push_back(entry->d_name);
      at += entry->d_reclen;
    }
    blocks_.push_back(std::move(block));
  }
  // At most half full, so that a miss ends soon.
  size_t capacity = 16;
  while (capacity < 2 * names_.size()) capacity *= 2;
  slots_.assign(capacity, 0);
  for (uint32_t i = 0; i < names_.size(); ++i) {
    uint32_t& slot = slots_[SlotOf(names_[i])];
    if (slot == 0 || std::strcmp(names_[i], names_[slot - 1]) < 0) slot = i + 1;
  }
  return true;
}

size_t FoldedListing::SlotOf(std::string_view name) const {
  const size_t mask = slots_.size() - 1;
  for (size_t slot = FoldedHash(name) & mask;; slot = (slot + 1) & mask) {
    if (slots_[slot] == 0 || SameFolded(names_[slots_[slot] - 1], name)) return slot;
  }
}

const char* FoldedListing::Find(std::string_view name) const {
  if (slots_.empty()) return nullptr;
  const uint32_t slot = slots_[SlotOf(name)];
  return slot == 0 ? nullptr : names_[slot - 1];
}

}  // namespace bench
