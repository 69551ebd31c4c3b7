#pragma once
// Text that comes from outside (a request, a stored log): whether a store may keep it as it is, and
// how it goes into the server's own log without faking or hiding lines there.
#include <string>
#include <string_view>

namespace srv {

// Well-formed UTF-8 (no overlong forms, no surrogates) without NUL bytes: what both stores keep alike.
bool IsCleanText(std::string_view text);

// Printable ASCII stays; a backslash, control bytes and bytes above 0x7e become \xNN.
std::string ForLog(std::string_view text);

}  // namespace srv
