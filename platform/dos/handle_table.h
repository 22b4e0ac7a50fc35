// DOS file handles: small numbers of our own, each standing for one open host descriptor.
#pragma once

#include <optional>
#include <vector>

#include "dos/dos_services.h"

namespace dos {

class HandleTable {
 public:
  HandleTable() = default;
  // Closes every descriptor still open.
  ~HandleTable();
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  // Takes ownership of `descriptor` and returns its handle (the lowest free one, from 5 on,
  // as DOS hands them out after its five standard handles).
  FileHandle Add(int descriptor);
  // The descriptor behind `handle`; nothing for a handle that is not open.
  std::optional<int> Descriptor(FileHandle handle) const;
  // Forgets `handle` and returns its descriptor for the caller to close.
  std::optional<int> Release(FileHandle handle);

 private:
  std::vector<int> descriptors_;  // index = handle - first handle; -1 = free
};

}  // namespace dos
