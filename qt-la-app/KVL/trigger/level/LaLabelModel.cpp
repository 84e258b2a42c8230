#include "trigger/level/LaLabelModel.h"

#include <QPainter>
#include <QPixmap>

#include "trigger/level/ChannelTrigState.h"
#include "trigger/level/TrigSprite.h"
#include "trigger/pattern/BitPattern.h"

namespace {
QString ChannelName(int ch) { return QStringLiteral("%1%2").arg(QChar(char('A' + ch / 32))).arg(ch % 32); }
}  // namespace

LaLabelModel::LaLabelModel(const TrigLabelSource* source, const LaTrigBlock* block, int level, bool highRate,
                           QObject* parent)
    : QAbstractTableModel(parent),
      m_highRate(highRate),
      m_level(std::clamp(level, 0, LaTrigBlock::kLevels - 1)) {
  if (block)
    m_block = *block;
  else
    m_block.Reset();
  if (!source) return;
  const int limit = source->TrigChannelLimit();
  for (int i = 0; i < source->TrigLabelCount(); ++i) {
    TrigLabel l = source->TrigLabelAt(i);
    if (l.kind < 0 || l.kind > 2 || l.channels.isEmpty()) continue;
    if (limit > 0 && std::any_of(l.channels.begin(), l.channels.end(), [limit](int c) { return c >= limit; }))
      continue;
    m_labels.append(l);
  }
}

int LaLabelModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_labels.size(); }

int LaLabelModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant LaLabelModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
  switch (section) {
    case 0:
      return tr("Label");
    case 1:
      return tr("Channel");
    case 2:
      return tr("Value");
    default:
      return QVariant();
  }
}

Qt::ItemFlags LaLabelModel::flags(const QModelIndex& index) const {
  if (index.isValid() && index.column() == 2 && index.row() < m_labels.size())
    return Qt::ItemIsEditable | Qt::ItemIsEnabled;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

int LaLabelModel::labelKind(int row) const {
  return (row >= 0 && row < m_labels.size()) ? m_labels[row].kind : -1;
}

int LaLabelModel::MaskChannel(int channel) const {
  const int c = m_highRate ? channel - 4 : channel;
  return (c >= 0 && c < LaTrigBlock::kChannels) ? c : -1;
}

QString LaLabelModel::ChannelText(const QVector<int>& ch) {
  if (ch.isEmpty()) return QString();
  if (ch.size() == 1) return ChannelName(ch[0]);
  const int step = ch[1] - ch[0];
  bool run = step == 1 || step == -1;
  for (int i = 1; run && i < ch.size(); ++i) run = ch[i] - ch[i - 1] == step;
  if (run) return QStringLiteral("%1:%2").arg(ChannelName(ch.last()), ChannelName(ch.first()));
  QStringList names;
  for (int i = ch.size() - 1; i >= 0; --i) names << ChannelName(ch[i]);
  return names.join(QLatin1Char(','));
}

const char* LaLabelModel::SyntaxText() {
  return "Syntax:\r\n\tnnh for Hexadecimal.\r\n\tnno for Octal.\r\n\tnnb for Binary.\r\n\tnn  for "
         "Decimal.\r\n\t'a'  "
         "for ASCII.\r\nType X for don't care in Hexadecimal and Binary formats.";
}

QString LaLabelModel::PatternText(int row) const {
  const TrigLabel& l = m_labels[row];
  const int n = std::min(l.channels.size(), BitPattern::kMaxBits);
  BitPattern p;
  std::fill(std::begin(p.bits), std::end(p.bits), 'X');
  p.terminator = 0;
  p.bitCount = n;
  for (int j = 0; j < n; ++j) {
    const int c = MaskChannel(l.channels[j]);
    if (c < 0) continue;
    char& ch = p.bits[n - 1 - j];
    if (m_block.maskBit(LaTrigBlock::LevelEnableMask, m_level, c))
      ch = m_block.maskBit(LaTrigBlock::LevelValueMask, m_level, c) ? '1' : '0';
  }
  char text[BitPattern::kMaxBits + 2];
  BitPatternToText(p, text, 16);
  return QString::fromLatin1(text);
}

QVariant LaLabelModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_labels.size()) return QVariant();
  const TrigLabel& l = m_labels[index.row()];
  switch (role) {
    case Qt::DisplayRole:
      if (index.column() == 0) return l.name;
      if (index.column() == 1) return ChannelText(l.channels);
      return QVariant();
    case Qt::ToolTipRole:
      if (index.column() == 2 && (l.kind == 1 || l.kind == 2)) return QString::fromLatin1(SyntaxText());
      return QVariant();
    case KindRole:
      return l.kind;
    case PatternRole:
      return PatternText(index.row());
    case StripRole: {
      QPixmap strip(TrigSprite::kCellWidth * l.channels.size(), TrigSprite::kCellHeight);
      strip.fill(Qt::transparent);
      QPainter p(&strip);
      for (int i = 0; i < l.channels.size(); ++i) {
        const int c = MaskChannel(l.channels[i]);
        if (c < 0) continue;
        const bool rise = m_block.maskBit(LaTrigBlock::RisingEdgeMask, m_level, c);
        const bool fall = m_block.maskBit(LaTrigBlock::FallingEdgeMask, m_level, c);
        int code = ChTrigAny;
        if (rise && fall)
          code = ChTrigEither;
        else if (rise)
          code = ChTrigRising;
        else if (fall)
          code = ChTrigFalling;
        else if (m_block.maskBit(LaTrigBlock::LevelEnableMask, m_level, c))
          code = m_block.maskBit(LaTrigBlock::LevelValueMask, m_level, c) ? ChTrigHigh : ChTrigLow;
        p.drawPixmap(TrigSprite::kCellWidth * i, 0, TrigSprite::MaskedCell(code, 0));
      }
      return strip;
    }
    default:
      return QVariant();
  }
}

bool LaLabelModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.row() >= m_labels.size()) return false;
  const TrigLabel& l = m_labels[index.row()];
  const int level = m_level;
  if (l.kind == 0) {
    const int c = MaskChannel(l.channels[0]);
    const int code = value.toInt();
    if (c < 0 || code < 0 || code > 5) return false;
    if (IsEdgeTrigState(code)) {
      for (int ch = 0; ch < LaTrigBlock::kChannels; ++ch) {
        m_block.setMaskBit(LaTrigBlock::RisingEdgeMask, level, ch, false);
        m_block.setMaskBit(LaTrigBlock::FallingEdgeMask, level, ch, false);
      }
    }
    m_block.setMaskBit(LaTrigBlock::LevelValueMask, level, c, code == ChTrigHigh);
    m_block.setMaskBit(LaTrigBlock::LevelEnableMask, level, c, code < 2);
    m_block.setMaskBit(LaTrigBlock::RisingEdgeMask, level, c, code == ChTrigRising || code == ChTrigEither);
    m_block.setMaskBit(LaTrigBlock::FallingEdgeMask, level, c, code == ChTrigFalling || code == ChTrigEither);
  } else {
    const int n = std::min(l.channels.size(), BitPattern::kMaxBits);
    BitPattern p;
    std::fill(std::begin(p.bits), std::end(p.bits), 'X');
    p.terminator = 0;
    p.bitCount = n;
    const QByteArray text = value.toString().toLatin1();
    ParseBitPatternText(p, text.constData());
    for (int j = 0; j < n; ++j) {
      const int c = MaskChannel(l.channels[j]);
      if (c < 0) continue;
      const char ch = p.bits[n - 1 - j];
      m_block.setMaskBit(LaTrigBlock::LevelValueMask, level, c, ch == '1');
      m_block.setMaskBit(LaTrigBlock::LevelEnableMask, level, c, ch != 'X');
      if (n > 1) {
        m_block.setMaskBit(LaTrigBlock::RisingEdgeMask, level, c, false);
        m_block.setMaskBit(LaTrigBlock::FallingEdgeMask, level, c, false);
      }
    }
  }
  emit dataChanged(this->index(0, 0), this->index(m_labels.size() - 1, 2));
  return true;
}

void LaLabelModel::CopyLabelBlocks(LaTrigBlock* destination) const {
  if (destination) destination->copyLevel(m_block, m_level);
}

void LaLabelModel::SetTriggerRecord(const LaTrigBlock* block) {
  if (!block) return;
  emit layoutAboutToBeChanged();
  m_block = *block;
  emit layoutChanged();
}

void LaLabelModel::ClearTriggerRecord() {
  emit layoutAboutToBeChanged();
  m_block.Reset();
  emit layoutChanged();
}
