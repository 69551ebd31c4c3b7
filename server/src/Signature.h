#pragma once
// The signatures the game and the server exchange: a request's digest over its field values in key
// order joined with the shared key, and an answer's digest over its text, the request's time and the key.
#include <map>
#include <string>
#include <string_view>

namespace srv {

// Request fields by key; std::map keeps them in the byte order the game sorts them in.
using Fields = std::map<std::string, std::string>;

std::string Hex(const unsigned char* data, std::size_t size);
std::string Md5Hex(std::string_view text);

// md5(values of `fields` in key order + key), lower-case hex.
std::string SignFields(const Fields& fields, std::string_view key);

// The answer body: answer + "|&&|" + md5(answer + time + key).
std::string SignAnswer(std::string_view answer, std::string_view time, std::string_view key);

// Compares without an early exit, so the time taken says nothing of where two digests differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace srv
