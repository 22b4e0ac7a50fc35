// The array of C strings that exec and posix_spawn take for arguments and environment.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Pointers into `texts` (which must outlive them), then the null that ends the array.
inline std::vector<char*> ArgumentPointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace testing_support
