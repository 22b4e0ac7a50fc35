// DOS file handles: small numbers of our own, each standing for one open host descriptor.
#pragma once

#include <optional>
#include <vector>

#include "dos/dos_services.h"
#include "dos/host/host_file.h"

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
  FileHandle Add(HostDescriptor descriptor);
  // The descriptor behind `handle`; nothing for a handle that is not open.
  std::optional<HostDescriptor> Descriptor(FileHandle handle) const;
  // Forgets `handle` and returns its descriptor for the caller to close.
  std::optional<HostDescriptor> Release(FileHandle handle);

 private:
  std::vector<HostDescriptor> descriptors_;  // index = handle - first handle; -1 = free
};

}  // namespace dos
