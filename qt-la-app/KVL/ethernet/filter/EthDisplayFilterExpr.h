#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

struct EthFilterFrame;

struct EthFilterToken {
  enum Kind : int32_t { Word = 0, String = 1, Operator = 2, End = 3 };
  int32_t kind = End;
  QString text;          // a string's characters without the quotes
  int32_t position = 0;  // 0-based; the text length for the end token
};

struct EthFilterNode {
  enum Kind : int32_t { Or = 0, And = 1, Not = 2, Comparison = 3, Presence = 4 };
  enum Op : int32_t { Eq = 0, Ne = 1, Lt = 2, Le = 3, Gt = 4, Ge = 5, Contains = 6, In = 7 };
  int32_t kind = Presence;
  int32_t left = -1;
  int32_t right = -1;
  int32_t field = -1;
  int32_t op = Eq;
  uint64_t value = 0;
  QByteArray bytes;
  int32_t prefix = 0;
  QVector<uint64_t> set_values;
  QVector<QByteArray> set_bytes;
  QVector<int32_t> set_prefixes;
};

// One compiled display-filter expression: a tree of nodes, children before
// their parent. Compiled by a hand-written recursive-descent parser that
// checks fields, operators and literals in parse order, so the first error
// in the text is the one reported. Once compiled it is only read, so many
// threads may evaluate it at once.
class EthDisplayFilterExpr {
 public:
  QVector<EthFilterNode> nodes;
  int32_t root = -1;
  uint8_t needs_decode = 0;
  uint8_t needs_payload = 0;
  QVector<EthFilterToken> tokens;
  int32_t cursor = 0;
  QString error_text;
  int32_t error_position = 0;
  uint8_t has_error = 0;

  bool Parse(const QString& text, QString& error);
  bool Tokenize(const QString& text, QString& error);
  bool Matches(const EthFilterFrame& frame) const;

 private:
  struct Literal {
    uint64_t value = 0;
    QByteArray bytes;
    int32_t prefix = 0;
  };

  int ParseOr();
  int ParseAnd();
  int ParseUnary();
  int ParsePrimary();
  int ParseComparison(int field, const EthFilterToken& field_token);
  bool ReadLiteral(int field, const EthFilterToken& token, Literal& literal);
  int Append(EthFilterNode node);
  void Fail(const QString& text, int position);
  const EthFilterToken& Current() const { return tokens[cursor]; }
  bool IsWord(const char* word) const;
  bool IsOperator(const char* op) const;
  bool Evaluate(int index, const EthFilterFrame& frame, const struct EthFilterLayers& layers) const;
};
