// Where the screen model is shown when standard output is the screen: a terminal on Linux, the
// Windows console on Windows.
#pragma once

#include "console/screen_model.h"

namespace console {

class ScreenView {
 public:
  virtual ~ScreenView() = default;
  // Called after every console operation; a view may hold back a paint for a while.
  virtual void Refresh(const ScreenModel& screen) = 0;
  // Shows what is held back now; the screen's cursor goes to the model's cursor.
  virtual void Flush(const ScreenModel& screen) = 0;
  // 0, or the errno of the first output the screen refused.
  virtual int Error() const = 0;
};

}  // namespace console
