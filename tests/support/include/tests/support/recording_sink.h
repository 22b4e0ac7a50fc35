// A stream sink for tests that keeps every byte the console's plain stream writes; it lends no
// room, so each piece comes through Write.
#pragma once

#include <string>
#include <string_view>

#include "console/plain_stream.h"

namespace testing_support {

class RecordingSink final : public console::StreamSink {
 public:
  explicit RecordingSink(std::string& bytes) : bytes_(bytes) {}
  void Write(std::string_view bytes) override { bytes_.append(bytes); }
  void Flush() override {}
  int Error() const override { return 0; }

 private:
  std::string& bytes_;
};

}  // namespace testing_support
