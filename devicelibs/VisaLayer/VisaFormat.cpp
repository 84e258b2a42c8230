#include "VisaFormat.h"

#include <cstdio>
#include <cstring>

namespace visalayer {
namespace {

template <typename T>
void appendOne(std::string* out, const std::string& directive, T value) {
  char small[128];
  const int needed = std::snprintf(small, sizeof(small), directive.c_str(), value);
  if (needed < 0) return;
  if (static_cast<size_t>(needed) < sizeof(small)) {
    out->append(small, static_cast<size_t>(needed));
    return;
  }
  std::string large(static_cast<size_t>(needed) + 1, '\0');
  std::snprintf(&large[0], large.size(), directive.c_str(), value);
  large.resize(static_cast<size_t>(needed));
  out->append(large);
}

}  // namespace

bool FormatArguments(const char* format, va_list* arguments, std::string* out) {
  if (!format) return false;
  for (const char* at = format; *at;) {
    if (*at != '%') {
      out->push_back(*at++);
      continue;
    }
    if (at[1] == '%') {
      out->push_back('%');
      at += 2;
      continue;
    }
    std::string directive = "%";
    ++at;
    while (*at && std::strchr("-+ #0", *at)) directive.push_back(*at++);
    // A "*" width or precision takes an int off the list and is written
    // into the directive as a number.
    auto number = [&]() {
      if (*at == '*') {
        directive += std::to_string(va_arg(*arguments, int));
        ++at;
      } else {
        while (*at >= '0' && *at <= '9') directive.push_back(*at++);
      }
    };
    number();
    if (*at == '.') {
      directive.push_back(*at++);
      number();
    }
    int longs = 0;
    bool isShort = false;
    while (*at == 'l' || *at == 'h') {
      if (*at == 'l') ++longs;
      if (*at == 'h') isShort = true;
      ++at;
    }
    const char conversion = *at;
    if (!conversion) return false;
    ++at;
    switch (conversion) {
      case 'd':
      case 'i':
        if (longs >= 2) {
          appendOne(out, directive + "ll" + conversion, va_arg(*arguments, long long));
        } else if (longs == 1) {
          appendOne(out, directive + "l" + conversion, va_arg(*arguments, long));
        } else {
          const int value = va_arg(*arguments, int);
          appendOne(out, directive + conversion, isShort ? static_cast<short>(value) : value);
        }
        break;
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        if (longs >= 2) {
          appendOne(out, directive + "ll" + conversion, va_arg(*arguments, unsigned long long));
        } else if (longs == 1) {
          appendOne(out, directive + "l" + conversion, va_arg(*arguments, unsigned long));
        } else {
          const unsigned value = va_arg(*arguments, unsigned);
          appendOne(out, directive + conversion, isShort ? static_cast<unsigned short>(value) : value);
        }
        break;
      case 'c':
        appendOne(out, directive + conversion, va_arg(*arguments, int));
        break;
      case 's': {
        const char* text = va_arg(*arguments, const char*);
        appendOne(out, directive + conversion, text ? text : "");
        break;
      }
      case 'f':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
        appendOne(out, directive + conversion, va_arg(*arguments, double));
        break;
      default:
        return false;
    }
  }
  return true;
}

}  // namespace visalayer
