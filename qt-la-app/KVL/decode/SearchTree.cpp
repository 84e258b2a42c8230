#include "decode/SearchTree.h"

#include "decode/SearchSource.h"

#include <QStringList>

namespace {

int HexDigit(QChar c) {
  const ushort u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

// The leading hexadecimal digits of a simplified text; ok tells whether
// every character was one.
qint64 ReadHex(const QString& simplified, bool* ok) {
  quint64 value = 0;
  *ok = !simplified.isEmpty();
  for (QChar c : simplified) {
    const int digit = HexDigit(c);
    if (digit < 0) {
      *ok = false;
      break;
    }
    value = (value << 4) | quint64(digit);
  }
  return qint64(value);
}

bool MaskHas(quint64 mask, int column) { return (mask >> (unsigned(column) % 64)) & 1; }

SearchNode* NewNode(const SearchCriteria& criteria) {
  auto* node = new SearchNode;
  node->columnMask = criteria.columnMask;
  node->mode = criteria.mode;
  node->flags = criteria.flags;
  return node;
}

bool Evaluate(const SearchNode* node, const SearchCursor& cursor, int column, bool inRow) {
  if (!MaskHas(node->columnMask, column)) return false;
  QString text;
  bool valid = false;
  if (node->mode != SearchCriteria::Any && column >= 0 && column < cursor.columns)
    valid = cursor.source->CellText(cursor.row, column, &text);
  bool result = false;
  switch (node->mode) {
    case SearchCriteria::Includes:
    case SearchCriteria::NotIncludes:
    case SearchCriteria::Whole:
    case SearchCriteria::NotWhole: {
      if (!valid || text.isEmpty() || text == QLatin1String(" ")) break;
      bool includes = false, whole = false;
      if (node->flags & SearchCriteria::kRegExp) {
        if (!node->regExp.isValid()) break;
        const QRegularExpressionMatch m = node->regExp.match(text);
        includes = m.hasMatch();
        whole = includes && m.capturedStart() == 0 && m.capturedEnd() == text.size();
      } else {
        const QString cell = (node->flags & SearchCriteria::kCaseSensitive) ? text : text.toLower();
        whole = cell == node->text;
        includes = cell.contains(node->text, Qt::CaseSensitive);
      }
      switch (node->mode) {
        case SearchCriteria::Includes:
          result = includes;
          break;
        case SearchCriteria::NotIncludes:
          result = !includes;
          break;
        case SearchCriteria::Whole:
          result = whole;
          break;
        default:
          result = !whole;
          break;
      }
      break;
    }
    case SearchCriteria::NotEmpty:
    case SearchCriteria::Empty: {
      const bool empty = !valid || (inRow && text == QLatin1String(" "));
      result = node->mode == SearchCriteria::Empty ? empty : !empty;
      break;
    }
    case SearchCriteria::Value: {
      if (!valid) break;
      bool ok = false;
      const double v = double(ParseHexValue(text, &ok));
      if (!ok) break;
      switch (node->flags & SearchCriteria::kComparisonMask) {
        case 1:
          result = v == node->low;
          break;
        case 2:
          result = v != node->low;
          break;
        case 3:
          result = v > node->low;
          break;
        case 4:
          result = v < node->low;
          break;
        case 5:
          result = v > node->low && v < node->high;
          break;
        case 6:
          result = v < node->low || v > node->high;
          break;
        default:
          break;
      }
      break;
    }
    case SearchCriteria::Any:
      result = true;
      break;
    default:
      break;
  }
  if (node->nextValueAnd && result) result = Evaluate(node->nextValueAnd, cursor, column, inRow);
  if (node->nextValueOr && !result) result = Evaluate(node->nextValueOr, cursor, column, inRow);
  const bool tryOr = node->nextColumnOr && !result;
  const bool tryAnd = node->nextColumnAnd && result;
  if (!tryOr && !tryAnd) return result;
  int next = column;
  if (!cursor.backward) {
    do {
      ++next;
    } while (next < cursor.columns && !MaskHas(node->columnMask, next));
  } else if (next > 0) {
    do {
      --next;
    } while (next > 0 && !MaskHas(node->columnMask, next));
  }
  if (tryAnd) result = result && Evaluate(node->nextColumnAnd, cursor, next, inRow);
  if (tryOr && !result) result = Evaluate(node->nextColumnOr, cursor, next, inRow);
  return result;
}

}  // namespace

qint64 ParseHexValue(const QString& text, bool* ok) {
  bool parsed = false;
  const qint64 value = ReadHex(text.simplified(), &parsed);
  if (ok) *ok = parsed;
  return value;
}

void BuildSearchTree(const SearchCriteria& criteria, SearchNode* root) {
  const QString text = criteria.Text();
  const qint32 logic = criteria.flags & SearchCriteria::kColumnLogicMask;
  const QStringList parts = logic == SearchCriteria::kOneColumn
                                ? QStringList{text}
                                : text.split(QChar::fromLatin1(criteria.separator), Qt::KeepEmptyParts);
  const bool joinAnd = logic != SearchCriteria::kColumnsOr;
  *root = SearchNode();
  SearchNode* last = root;
  for (int i = 0; i < parts.size(); ++i) {
    SearchNode* node = root;
    if (i == 0) {
      root->columnMask = criteria.columnMask;
      root->mode = criteria.mode;
      root->flags = criteria.flags;
    } else {
      node = NewNode(criteria);
      (joinAnd ? last->nextColumnAnd : last->nextColumnOr) = node;
      last = node;
    }
    const QString& part = parts[i];
    if (part.isEmpty() && node->mode >= SearchCriteria::Includes) node->mode = SearchCriteria::Any;
    if (node->mode >= SearchCriteria::Includes && node->mode <= SearchCriteria::NotWhole) {
      if (node->flags & SearchCriteria::kRegExp) {
        QRegularExpression::PatternOptions options = QRegularExpression::DontCaptureOption;
        if (!(node->flags & SearchCriteria::kCaseSensitive))
          options |= QRegularExpression::CaseInsensitiveOption;
        node->regExp = QRegularExpression(part, options);
      } else {
        node->text = (node->flags & SearchCriteria::kCaseSensitive) ? part : part.toLower();
      }
    } else if (node->mode == SearchCriteria::Value) {
      const int comparison = node->flags & SearchCriteria::kComparisonMask;
      if (comparison == 5 || comparison == 6) {
        node->low = double(ParseHexValue(criteria.LowText(), nullptr));
        node->high = double(ParseHexValue(criteria.HighText(), nullptr));
      } else {
        const QStringList items =
            part.simplified().split(QChar(comparison == 2 ? '&' : '|'), Qt::KeepEmptyParts);
        SearchNode* chain = node;
        for (int k = 0; k < items.size(); ++k) {
          bool ok = false;
          const double value = double(ReadHex(items[k].simplified(), &ok));
          if (k == 0) {
            node->low = value;
            continue;
          }
          SearchNode* extra = NewNode(criteria);
          extra->low = value;
          (comparison == 2 ? chain->nextValueAnd : chain->nextValueOr) = extra;
          chain = extra;
        }
      }
    }
  }
}

void FreeSearchTree(SearchNode* root) {
  if (!root) return;
  for (SearchNode** link :
       {&root->nextValueOr, &root->nextValueAnd, &root->nextColumnAnd, &root->nextColumnOr}) {
    if (*link) {
      FreeSearchTree(*link);
      delete *link;
      *link = nullptr;
    }
  }
}

bool MatchCell(const SearchNode* node, const SearchCursor& cursor) {
  return Evaluate(node, cursor, cursor.column, false);
}

bool MatchCellInRow(const SearchNode* node, const SearchCursor& cursor, int column) {
  return Evaluate(node, cursor, column, true);
}
