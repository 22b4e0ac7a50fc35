#include "standard_descriptors.h"

#include "host_descriptors.h"

namespace app {
namespace {

constexpr int kStandardDescriptors = 3;
constexpr int kStandardOutput = 1;

}  // namespace

StandardDescriptors OpenClosedStandardDescriptors() {
  StandardDescriptors state;
  for (int fd = 0; fd < kStandardDescriptors; ++fd) {
    if (!IsClosedDescriptor(fd)) continue;
    if (fd == kStandardOutput) state.output_was_closed = true;
    OpenNullDeviceAs(fd);
  }
  return state;
}

}  // namespace app
