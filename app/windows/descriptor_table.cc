#include "descriptor_table.h"

namespace app {

// Windows grows a process's handle table without waiting on its other threads.
void GrowDescriptorTable() {}

}  // namespace app
