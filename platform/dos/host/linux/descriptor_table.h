// The process's table of descriptors, sized before its first helper thread starts.
#pragma once

namespace dos {

// Grows the table once to what a run may use. Linux makes a process of several threads wait
// for every thread to pass a quiescent point each time its table grows (all of the helpers'
// opens stall with it); while the process has one thread the growth costs nothing. A run that
// starts no thread never needs it.
void GrowDescriptorTableOnce();

}  // namespace dos
