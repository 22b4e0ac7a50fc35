// The size of the PC text screen, shared by the screen model and the fit rule.
#pragma once

namespace console {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
// Clearing and scrolling act on rows 1 to this; the row below can only be reached by placing
// the cursor there.
constexpr int kWindowRows = 24;

}  // namespace console
