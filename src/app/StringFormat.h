#pragma once
// printf-style formatting into a std::string of any length.
#include <cstdarg>
#include <string>

// Formats into a 100-character buffer first and grows it until the text fits.
// A format that cannot be rendered at all (an encoding error) gives an empty
// string and one log line.
std::string vstring_format(const char* format, va_list args);
std::string string_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
