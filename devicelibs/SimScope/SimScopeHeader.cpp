#include "SimScopeHeader.h"

#include <cctype>
#include <vector>

namespace simscope {
namespace {

std::vector<std::string> nodes(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = text.empty() || text[0] != ':' ? 0 : 1;
  for (;;) {
    const size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return parts;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool HeaderMatches(const char* pattern, const std::string& header, int* number) {
  std::string wanted = pattern;
  std::string given = header;
  const bool wantQuery = !wanted.empty() && wanted.back() == '?';
  const bool isQuery = !given.empty() && given.back() == '?';
  if (wantQuery != isQuery) return false;
  if (wantQuery) {
    wanted.pop_back();
    given.pop_back();
  }
  const auto wantedNodes = nodes(wanted);
  const auto givenNodes = nodes(given);
  if (wantedNodes.size() != givenNodes.size()) return false;
  int found = -1;
  for (size_t i = 0; i < wantedNodes.size(); ++i) {
    std::string node = wantedNodes[i];
    std::string input = upper(givenNodes[i]);
    if (!node.empty() && node.back() == '#') {
      node.pop_back();
      size_t digits = input.size();
      while (digits > 0 && std::isdigit(static_cast<unsigned char>(input[digits - 1]))) --digits;
      found = digits < input.size() && input.size() - digits <= 3 ? std::stoi(input.substr(digits)) : 1;
      input.resize(digits);
    }
    std::string shortForm;
    for (char c : node)
      if (!std::islower(static_cast<unsigned char>(c))) shortForm.push_back(c);
    if (input != upper(node) && input != shortForm) return false;
  }
  if (found >= 0 && number) *number = found;
  return true;
}

}  // namespace simscope
