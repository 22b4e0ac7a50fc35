// Host names between the DOS layer (UTF-8 bytes, as on Linux) and the Windows wide-character
// calls.
#pragma once

#include <string>
#include <string_view>

namespace dos {

// Invalid UTF-8 becomes U+FFFD, a name no file has.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace dos
