// An environment variable set (or unset) for one scope of a test and put back afterwards;
// for TZ, the C library's idea of the local zone follows. Tests set their zone only so.
#pragma once

#include <optional>
#include <string>

namespace testing_support {

class ScopedVariable {
 public:
  // `value` nothing: the variable is unset for the scope.
  ScopedVariable(std::string name, const std::optional<std::string>& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  static void Set(const std::string& name, const std::optional<std::string>& value);

  std::string name_;
  std::optional<std::string> old_;
};

// The local zone, TZ, for one scope.
class ScopedTimeZone : public ScopedVariable {
 public:
  explicit ScopedTimeZone(const std::string& zone) : ScopedVariable("TZ", zone) {}
};

}  // namespace testing_support
