#include "ethernet/filter/EthDisplayFilterExpr.h"

#include "ethernet/filter/EthFilterFields.h"

#include <cstring>

namespace {

bool IsWordChar(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char(':') ||
         c == QLatin1Char('-') || c == QLatin1Char('/');
}

int HexDigit(QChar c) {
  const ushort u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

bool HasHexPrefix(const QString& word) {
  return word.size() >= 2 && word.at(0) == QLatin1Char('0') &&
         (word.at(1) == QLatin1Char('x') || word.at(1) == QLatin1Char('X'));
}

// Digits only, no sign, whole word, no overflow.
bool ParseUnsigned(const QString& digits, int base, uint64_t& value) {
  if (digits.isEmpty()) return false;
  uint64_t v = 0;
  for (QChar c : digits) {
    const int d = HexDigit(c);
    if (d < 0 || d >= base) return false;
    if (v > (UINT64_MAX - uint64_t(d)) / uint64_t(base)) return false;
    v = v * uint64_t(base) + uint64_t(d);
  }
  value = v;
  return true;
}

bool ParseNumberWord(const QString& word, uint64_t& value) {
  if (HasHexPrefix(word)) return ParseUnsigned(word.mid(2), 16, value);
  return ParseUnsigned(word, 10, value);
}

bool ParseDecimalInRange(const QString& digits, uint64_t max, uint64_t& value) {
  return ParseUnsigned(digits, 10, value) && value <= max;
}

bool ParseMac(const QString& word, uint64_t& value) {
  QString normalized = word;
  normalized.replace(QLatin1Char('-'), QLatin1Char(':'));
  const QStringList parts = normalized.split(QLatin1Char(':'));
  if (parts.size() != 6) return false;
  uint64_t v = 0;
  for (const QString& part : parts) {
    uint64_t byte = 0;
    if (part.size() != 2 || !ParseUnsigned(part, 16, byte)) return false;
    v = v << 8 | byte;
  }
  value = v;
  return true;
}

bool SplitPrefix(const QString& word, int max, QString& address, int32_t& prefix) {
  const int slash = word.indexOf(QLatin1Char('/'));
  prefix = max;
  address = word;
  if (slash < 0) return true;
  address = word.left(slash);
  uint64_t p = 0;
  if (!ParseDecimalInRange(word.mid(slash + 1), uint64_t(max), p)) return false;
  prefix = int32_t(p);
  return true;
}

bool ParseIpv4(const QString& word, uint64_t& value, int32_t& prefix) {
  QString address;
  if (!SplitPrefix(word, 32, address, prefix)) return false;
  const QStringList parts = address.split(QLatin1Char('.'));
  if (parts.size() != 4) return false;
  uint64_t v = 0;
  for (const QString& part : parts) {
    uint64_t byte = 0;
    if (!ParseDecimalInRange(part, 255, byte)) return false;
    v = v << 8 | byte;
  }
  value = v;
  return true;
}

bool ParseGroups(const QString& side, QVector<uint16_t>& groups) {
  if (side.isEmpty()) return true;
  for (const QString& group : side.split(QLatin1Char(':'))) {
    uint64_t g = 0;
    if (group.isEmpty() || group.size() > 4 || !ParseUnsigned(group, 16, g)) return false;
    groups.push_back(uint16_t(g));
  }
  return true;
}

bool ParseIpv6(const QString& word, QByteArray& bytes, int32_t& prefix) {
  QString address;
  if (!SplitPrefix(word, 128, address, prefix)) return false;
  QVector<uint16_t> groups;
  const int gap = address.indexOf(QStringLiteral("::"));
  if (gap < 0) {
    if (!ParseGroups(address, groups) || groups.size() != 8) return false;
  } else {
    if (address.indexOf(QStringLiteral("::"), gap + 1) >= 0) return false;
    QVector<uint16_t> before, after;
    if (!ParseGroups(address.left(gap), before) || !ParseGroups(address.mid(gap + 2), after)) return false;
    if (before.size() + after.size() > 7) return false;
    groups = before;
    groups.resize(8 - after.size());
    groups += after;
  }
  bytes.resize(16);
  for (int i = 0; i < 8; ++i) {
    bytes[2 * i] = char(groups[i] >> 8);
    bytes[2 * i + 1] = char(groups[i] & 0xFF);
  }
  return true;
}

bool ParseByteWord(const QString& word, QByteArray& bytes) {
  QString digits = HasHexPrefix(word) ? word.mid(2) : word;
  digits.remove(QLatin1Char(':'));
  digits.remove(QLatin1Char('-'));
  if (digits.isEmpty() || digits.size() % 2 != 0) return false;
  QByteArray out;
  out.reserve(digits.size() / 2);
  for (int i = 0; i < digits.size(); i += 2) {
    const int hi = HexDigit(digits.at(i)), lo = HexDigit(digits.at(i + 1));
    if (hi < 0 || lo < 0) return false;
    out.append(char(hi << 4 | lo));
  }
  bytes = out;
  return true;
}

const char* const kTwoCharOperators[] = {"==", "!=", "<=", ">=", "&&", "||"};
const char kOneCharOperators[] = "<>!(){}";

struct OperatorCode {
  const char* text;
  int32_t code;
};

const OperatorCode kComparisonOperators[] = {
    {"==", EthFilterNode::Eq}, {"!=", EthFilterNode::Ne}, {"<", EthFilterNode::Lt},
    {"<=", EthFilterNode::Le}, {">", EthFilterNode::Gt},  {">=", EthFilterNode::Ge},
};

bool OperatorSuits(EthFilterValueType type, int32_t op) {
  switch (type) {
    case EthFilterValueType::Presence:
      return false;
    case EthFilterValueType::Number:
      return op != EthFilterNode::Contains;
    case EthFilterValueType::Mac:
    case EthFilterValueType::Ipv4:
    case EthFilterValueType::Ipv6:
      return op == EthFilterNode::Eq || op == EthFilterNode::Ne || op == EthFilterNode::In;
    case EthFilterValueType::Bytes:
      return op == EthFilterNode::Eq || op == EthFilterNode::Ne || op == EthFilterNode::Contains;
  }
  return false;
}

}  // namespace

bool EthDisplayFilterExpr::Tokenize(const QString& text, QString& error) {
  tokens.clear();
  const int n = text.size();
  int i = 0;
  while (i < n) {
    const QChar c = text.at(i);
    if (c.isSpace() || c == QLatin1Char(',')) {
      ++i;
      continue;
    }
    if (c == QLatin1Char('"')) {
      const int close = text.indexOf(QLatin1Char('"'), i + 1);
      if (close < 0) {
        error = QStringLiteral("Unterminated string starting at position %1").arg(i + 1);
        return false;
      }
      tokens.push_back({EthFilterToken::String, text.mid(i + 1, close - i - 1), i});
      i = close + 1;
      continue;
    }
    if (IsWordChar(c)) {
      int j = i;
      while (j < n && IsWordChar(text.at(j))) ++j;
      tokens.push_back({EthFilterToken::Word, text.mid(i, j - i), i});
      i = j;
      continue;
    }
    const QString two = text.mid(i, 2);
    bool matched = false;
    for (const char* op : kTwoCharOperators) {
      if (two == QLatin1String(op)) {
        tokens.push_back({EthFilterToken::Operator, two, i});
        i += 2;
        matched = true;
        break;
      }
    }
    if (matched) continue;
    if (c.unicode() < 128 && c.unicode() != 0 && std::strchr(kOneCharOperators, char(c.unicode()))) {
      tokens.push_back({EthFilterToken::Operator, QString(c), i});
      ++i;
      continue;
    }
    error = QStringLiteral("Unexpected character '%1' at position %2").arg(c).arg(i + 1);
    return false;
  }
  tokens.push_back({EthFilterToken::End, QString(), n});
  return true;
}

bool EthDisplayFilterExpr::Parse(const QString& text, QString& error) {
  nodes.clear();
  tokens.clear();
  root = -1;
  needs_decode = 0;
  needs_payload = 0;
  cursor = 0;
  error_text.clear();
  error_position = 0;
  has_error = 0;
  error.clear();
  if (text.trimmed().isEmpty()) return true;
  if (!Tokenize(text, error)) {
    has_error = 1;
    error_text = error;
    return false;
  }
  const int result = ParseOr();
  if (!has_error && Current().kind != EthFilterToken::End)
    Fail(QStringLiteral("Unexpected '%1'").arg(Current().text), Current().position);
  if (!has_error) {
    root = result;
    return true;
  }
  error = QStringLiteral("%1 (at position %2)").arg(error_text).arg(error_position + 1);
  nodes.clear();
  root = -1;
  needs_decode = 0;
  needs_payload = 0;
  return false;
}

void EthDisplayFilterExpr::Fail(const QString& text, int position) {
  if (has_error) return;
  has_error = 1;
  error_text = text;
  error_position = position;
}

int EthDisplayFilterExpr::Append(EthFilterNode node) {
  nodes.push_back(std::move(node));
  return nodes.size() - 1;
}

bool EthDisplayFilterExpr::IsWord(const char* word) const {
  const EthFilterToken& t = Current();
  return t.kind == EthFilterToken::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool EthDisplayFilterExpr::IsOperator(const char* op) const {
  const EthFilterToken& t = Current();
  return t.kind == EthFilterToken::Operator && t.text == QLatin1String(op);
}

int EthDisplayFilterExpr::ParseOr() {
  int left = ParseAnd();
  while (!has_error && (IsOperator("||") || IsWord("or"))) {
    ++cursor;
    const int right = ParseAnd();
    if (has_error) return -1;
    EthFilterNode node;
    node.kind = EthFilterNode::Or;
    node.left = left;
    node.right = right;
    left = Append(node);
  }
  return has_error ? -1 : left;
}

int EthDisplayFilterExpr::ParseAnd() {
  int left = ParseUnary();
  while (!has_error && (IsOperator("&&") || IsWord("and"))) {
    ++cursor;
    const int right = ParseUnary();
    if (has_error) return -1;
    EthFilterNode node;
    node.kind = EthFilterNode::And;
    node.left = left;
    node.right = right;
    left = Append(node);
  }
  return has_error ? -1 : left;
}

int EthDisplayFilterExpr::ParseUnary() {
  if (IsOperator("!") || IsWord("not")) {
    ++cursor;
    const int operand = ParseUnary();
    if (has_error) return -1;
    EthFilterNode node;
    node.kind = EthFilterNode::Not;
    node.left = operand;
    return Append(node);
  }
  return ParsePrimary();
}

int EthDisplayFilterExpr::ParsePrimary() {
  const EthFilterToken token = Current();
  if (IsOperator("(")) {
    ++cursor;
    const int inner = ParseOr();
    if (has_error) return -1;
    if (!IsOperator(")")) {
      Fail(QStringLiteral("Missing ')'"), Current().position);
      return -1;
    }
    ++cursor;
    return inner;
  }
  if (token.kind == EthFilterToken::End) {
    Fail(QStringLiteral("The expression ends where a field name is expected"), token.position);
    return -1;
  }
  if (token.kind != EthFilterToken::Word) {
    Fail(QStringLiteral("Expected a field name, found '%1'").arg(token.text), token.position);
    return -1;
  }
  const int field = EthFilterFieldIndex(token.text);
  if (field < 0) {
    Fail(QStringLiteral("Unknown field '%1'").arg(token.text), token.position);
    return -1;
  }
  if (EthFilterFieldAt(field).needs_decode) needs_decode = 1;
  if (EthFilterFieldNeedsPayload(field)) needs_payload = 1;
  ++cursor;
  const EthFilterToken& next = Current();
  bool comparison = IsWord("contains") || IsWord("in");
  for (const OperatorCode& op : kComparisonOperators)
    if (next.kind == EthFilterToken::Operator && next.text == QLatin1String(op.text)) comparison = true;
  if (comparison) return ParseComparison(field, token);
  EthFilterNode node;
  node.kind = EthFilterNode::Presence;
  node.field = field;
  return Append(node);
}

int EthDisplayFilterExpr::ParseComparison(int field, const EthFilterToken& field_token) {
  const EthFilterToken op_token = Current();
  int32_t op = EthFilterNode::Eq;
  if (op_token.kind == EthFilterToken::Word) {
    op = op_token.text.compare(QLatin1String("contains"), Qt::CaseInsensitive) == 0 ? EthFilterNode::Contains
                                                                                    : EthFilterNode::In;
  } else {
    for (const OperatorCode& c : kComparisonOperators)
      if (op_token.text == QLatin1String(c.text)) op = c.code;
  }
  if (!OperatorSuits(EthFilterFieldAt(field).type, op)) {
    Fail(QStringLiteral("'%1' cannot be used with field '%2'").arg(op_token.text, field_token.text),
         op_token.position);
    return -1;
  }
  ++cursor;
  EthFilterNode node;
  node.kind = EthFilterNode::Comparison;
  node.field = field;
  node.op = op;
  if (op != EthFilterNode::In) {
    const EthFilterToken value = Current();
    if (value.kind != EthFilterToken::Word && value.kind != EthFilterToken::String) {
      Fail(QStringLiteral("A value is expected after '%1'").arg(op_token.text), value.position);
      return -1;
    }
    Literal literal;
    if (!ReadLiteral(field, value, literal)) return -1;
    ++cursor;
    node.value = literal.value;
    node.bytes = literal.bytes;
    node.prefix = literal.prefix;
    return Append(node);
  }
  if (!IsOperator("{")) {
    Fail(QStringLiteral("Expected '{' after 'in'"), Current().position);
    return -1;
  }
  ++cursor;
  while (!IsOperator("}")) {
    const EthFilterToken member = Current();
    if (member.kind == EthFilterToken::End) {
      Fail(QStringLiteral("Missing '}'"), member.position);
      return -1;
    }
    Literal literal;
    if (!ReadLiteral(field, member, literal)) return -1;
    ++cursor;
    node.set_values.push_back(literal.value);
    node.set_bytes.push_back(literal.bytes);
    node.set_prefixes.push_back(literal.prefix);
  }
  if (node.set_values.isEmpty()) {
    Fail(QStringLiteral("The set after 'in' is empty"), op_token.position);
    return -1;
  }
  ++cursor;
  return Append(node);
}

bool EthDisplayFilterExpr::ReadLiteral(int field, const EthFilterToken& token, Literal& literal) {
  const bool word = token.kind == EthFilterToken::Word;
  switch (EthFilterFieldAt(field).type) {
    case EthFilterValueType::Number:
      if (!word) {
        Fail(QStringLiteral("A number is expected"), token.position);
        return false;
      }
      if (!ParseNumberWord(token.text, literal.value)) {
        Fail(QStringLiteral("Invalid number '%1' (use decimal or 0x hex)").arg(token.text), token.position);
        return false;
      }
      return true;
    case EthFilterValueType::Mac:
      if (!word || !ParseMac(token.text, literal.value)) {
        Fail(QStringLiteral("Invalid MAC address '%1' (use 02:00:ac:5e:00:01)").arg(token.text),
             token.position);
        return false;
      }
      return true;
    case EthFilterValueType::Ipv4:
      if (!word || !ParseIpv4(token.text, literal.value, literal.prefix)) {
        Fail(QStringLiteral("Invalid IPv4 address '%1' (use 192.168.2.1 or 192.168.0.0/16)").arg(token.text),
             token.position);
        return false;
      }
      return true;
    case EthFilterValueType::Ipv6:
      if (!word || !ParseIpv6(token.text, literal.bytes, literal.prefix)) {
        Fail(QStringLiteral("Invalid IPv6 address '%1' (use fe80::1 or ff02::/16)").arg(token.text),
             token.position);
        return false;
      }
      return true;
    case EthFilterValueType::Bytes:
      if (token.kind == EthFilterToken::String) {
        if (token.text.isEmpty()) {
          Fail(QStringLiteral("The string is empty"), token.position);
          return false;
        }
        literal.bytes = token.text.toUtf8();
        return true;
      }
      if (!word || !ParseByteWord(token.text, literal.bytes)) {
        Fail(QStringLiteral("Invalid byte string '%1' (use 01:02:ab, 0x0102ab or \"text\")").arg(token.text),
             token.position);
        return false;
      }
      return true;
    case EthFilterValueType::Presence:
      break;
  }
  return false;
}
