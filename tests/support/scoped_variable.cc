#include "tests/support/scoped_variable.h"

#include <cstdlib>
#include <ctime>
#include <utility>

namespace testing_support {

ScopedVariable::ScopedVariable(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  Set(name_, value);
}

ScopedVariable::~ScopedVariable() {
  Set(name_, old_);
}

void ScopedVariable::Set(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
  // An empty value removes the variable there.
  _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
#endif
  if (name == "TZ") tzset();
}

}  // namespace testing_support
