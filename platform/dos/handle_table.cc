#include "handle_table.h"

#include <algorithm>

namespace dos {

namespace {

constexpr FileHandle kFirstHandle = 5;
constexpr HostDescriptor kFree = -1;

}  // namespace

HandleTable::~HandleTable() {
  for (const HostDescriptor descriptor : descriptors_) {
    if (descriptor != kFree) CloseHostFile(descriptor);
  }
}

FileHandle HandleTable::Add(HostDescriptor descriptor) {
  auto free = std::find(descriptors_.begin(), descriptors_.end(), kFree);
  if (free == descriptors_.end()) free = descriptors_.insert(descriptors_.end(), kFree);
  *free = descriptor;
  return kFirstHandle + static_cast<FileHandle>(free - descriptors_.begin());
}

std::optional<HostDescriptor> HandleTable::Descriptor(FileHandle handle) const {
  if (handle < kFirstHandle) return std::nullopt;
  const auto index = static_cast<size_t>(handle - kFirstHandle);
  if (index >= descriptors_.size() || descriptors_[index] == kFree) return std::nullopt;
  return descriptors_[index];
}

std::optional<HostDescriptor> HandleTable::Release(FileHandle handle) {
  const std::optional<HostDescriptor> descriptor = Descriptor(handle);
  if (descriptor) descriptors_[static_cast<size_t>(handle - kFirstHandle)] = kFree;
  return descriptor;
}

}  // namespace dos
