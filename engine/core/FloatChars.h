#pragma once
// Floating-point std::from_chars, in one place: the web's C++ library has only the integer ones.
// Same contract as std::from_chars with chars_format::general: no leading blanks or '+', no hex,
// the value untouched on an error, result_out_of_range when it does not fit.
#include <charconv>

namespace eng {

std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);

// The replacement itself, on every platform so the desktop tests hold it to the library's results.
std::from_chars_result PortableFromChars(const char* first, const char* last, double& value);
std::from_chars_result PortableFromChars(const char* first, const char* last, float& value);

}  // namespace eng
