// The two ways the hosts differ in the standard descriptors: how a closed one shows, and the
// null device.
#pragma once

namespace app {

bool IsClosedDescriptor(int fd);
// Opens the null device as descriptor `fd` (for reading when it is 0), which is closed and the
// lowest closed one.
void OpenNullDeviceAs(int fd);

}  // namespace app
