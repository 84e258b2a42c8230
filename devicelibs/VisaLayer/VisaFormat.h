#pragma once

#include <cstdarg>
#include <string>

// The printf side of viPrintf and viQueryf: formats one conversion at a time
// so that the arguments a write format consumes are taken off the list and
// the read format of viQueryf finds its own after them.
namespace visalayer {

// Appends the formatted text to out; false for a conversion this library
// does not know (the VISA-only ones such as %b or %t).
bool FormatArguments(const char* format, va_list* arguments, std::string* out);

}  // namespace visalayer
