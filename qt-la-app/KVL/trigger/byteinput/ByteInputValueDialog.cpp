#include "trigger/byteinput/ByteInputValueDialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cstring>
#include <functional>

#include "trigger/clauseui/TriggerResources.h"
#include "trigger/pattern/BitPattern.h"
#include "trigger/widgets/cInputEdit.h"

namespace {

constexpr int kLineHeight = 22;
constexpr int kMaxDepth = 8;
constexpr int kMaxMenuBits = 8;

BitPattern AllX(int bits) {
  BitPattern p;
  std::memset(p.bits, 'X', sizeof p.bits);
  p.terminator = 0;
  p.bitCount = bits;
  return p;
}

QColor LabelColour(bool fixedInEditable) {
  return fixedInEditable ? QColor(180, 180, 180) : QColor(153, 217, 234);
}

}  // namespace

ByteInputValueDialog::ByteInputValueDialog(bool readOnly, QWidget* parent)
    : QDialog(parent), m_readOnly(readOnly) {
  InitTriggerResources();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont("Arial", 9));
  resize(760, 420);
  auto* top = new QVBoxLayout(this);
  m_scroll = new QScrollArea(this);
  m_scroll->setWidgetResizable(false);
  m_content = new QWidget;
  m_scroll->setWidget(m_content);
  top->addWidget(m_scroll);
  m_menu = new QMenu(this);
  connect(m_menu, &QMenu::triggered, this, &ByteInputValueDialog::on_InputMenuSelected);
  if (!readOnly) {
    auto* row = new QHBoxLayout;
    m_bnDefault = new QPushButton(QIcon(":/icon/res/XWT_BTN_DEFAULT.png"), tr("Default"), this);
    m_bnDefault->setObjectName("bnDefault");
    m_bnOK = new QPushButton(QIcon(":/icon/res/XWT_BTN_OK.png"), tr("OK"), this);
    m_bnOK->setObjectName("bnOK");
    m_bnCancel = new QPushButton(QIcon(":/icon/res/XWT_BTN_CANCEL.png"), tr("Cancel"), this);
    m_bnCancel->setObjectName("bnCancel");
    row->addWidget(m_bnDefault);
    row->addStretch();
    row->addWidget(m_bnOK);
    row->addWidget(m_bnCancel);
    top->addLayout(row);
    // Connected one by one: the menu and focus slots have no widget of
    // their name, which connectSlotsByName would warn about.
    connect(m_bnDefault, &QPushButton::clicked, this, &ByteInputValueDialog::on_bnDefault_clicked);
    connect(m_bnOK, &QPushButton::clicked, this, &ByteInputValueDialog::on_bnOK_clicked);
    connect(m_bnCancel, &QPushButton::clicked, this, &ByteInputValueDialog::on_bnCancel_clicked);
  }
}

ByteInputValueDialog::~ByteInputValueDialog() = default;

cInputEdit* ByteInputValueDialog::EditAt(int i) const {
  return i >= 0 && i < m_pieces.size() ? m_pieces[i].edit : nullptr;
}

QLabel* ByteInputValueDialog::LabelOf(int i) const {
  return i >= 0 && i < m_pieces.size() ? m_pieces[i].label : nullptr;
}

int ByteInputValueDialog::RadixOf(const ByteInputField* f) {
  if (f->flags & ByteInputField::kBinary) return 2;
  if (f->flags & ByteInputField::kDecimal) return 10;
  return 16;
}

QString ByteInputValueDialog::Format(const char* characters, int bits, int radix) {
  if (bits == 1) return QString(QLatin1Char(characters[0]));
  BitPattern p = AllX(bits);
  std::memcpy(p.bits, characters, size_t(bits));
  char text[BitPattern::kMaxBits + 8] = {};
  BitPatternToText(p, text, radix);
  return QString::fromLatin1(text);
}

void ByteInputValueDialog::SetCaption(const QString& title, const ByteInputField* fields) {
  setWindowTitle(title);
  m_fields = fields;
  Build();
}

void ByteInputValueDialog::Build() {
  m_menu->hide();
  m_current = -1;
  for (Piece& p : m_pieces) delete p.edit;
  qDeleteAll(m_labels);
  qDeleteAll(m_rowHeaders);
  qDeleteAll(m_bitHeaders);
  m_pieces.clear();
  m_labels.clear();
  m_rowHeaders.clear();
  m_bitHeaders.clear();

  // Fields depth-first (children take their parent's place), cut at the
  // 32-bit lines; a packet beyond 26 lines is not shown past them.
  const int limit = kMaxLines * 32;
  int bit = 0;
  std::function<void(const ByteInputField*, int)> walk = [&](const ByteInputField* f, int depth) {
    for (; f && f->fullName && bit < limit; ++f) {
      if (f->children && depth < kMaxDepth) {
        walk(f->children, depth + 1);
        continue;
      }
      int remaining = qBound(0, f->bitCount, limit - bit);
      while (remaining > 0) {
        const int take = qMin(remaining, 32 - bit % 32);
        m_pieces.append(Piece{f, bit, take, nullptr, nullptr});
        bit += take;
        remaining -= take;
      }
    }
  };
  walk(m_fields, 0);
  m_usedLines = m_pieces.isEmpty() ? 0 : (m_pieces.last().startBit + m_pieces.last().bits - 1) / 32 + 1;

  const QFont font("Arial", 9);
  for (Piece& p : m_pieces) {
    const bool fixed = p.field->flags & ByteInputField::kFixed;
    if (p.field->labelText) {
      auto* label = new QLabel(QString::fromLatin1(p.field->labelText), m_content);
      label->setFont(font);
      label->setAlignment(Qt::AlignCenter);
      label->setFrameShape(QFrame::Box);
      label->setToolTip(QString::fromLatin1(p.field->fullName));
      label->setStyleSheet(QString("background-color: %1;").arg(LabelColour(fixed && !m_readOnly).name()));
      if (fixed && !m_readOnly) label->setEnabled(false);
      p.label = label;
      m_labels << label;
    }
    auto* edit = new cInputEdit(m_content);
    edit->setFont(font);
    edit->setAlignment(Qt::AlignCenter);
    edit->SetValueRange(p.startBit + p.bits - 1, p.bits);
    edit->ValueRecord = const_cast<ByteInputField*>(p.field);
    if (m_readOnly) {
      edit->setReadOnly(true);
      edit->setFocusPolicy(Qt::NoFocus);
    } else {
      connect(edit, &cInputEdit::sig_SetFocus, this, &ByteInputValueDialog::on_EditSetFocus);
      connect(edit, &cInputEdit::sig_KillFocus, this, &ByteInputValueDialog::on_EditKillFocus);
    }
    p.edit = edit;
    ShowDefault(p);
  }
  for (int line = 0; line < kMaxLines; ++line) {
    auto* labelHeader = new QLabel(QStringLiteral(" "), m_content);
    auto* editHeader = new QLabel(QString::number(4 * line), m_content);
    for (QLabel* h : {labelHeader, editHeader}) {
      h->setFont(font);
      h->setVisible(line < m_usedLines);
      m_rowHeaders << h;
    }
  }
  for (int k = 0; k < 32; ++k) {
    auto* h = new QLabel(QString::number(7 - k % 8), m_content);
    h->setFont(font);
    h->setAlignment(Qt::AlignCenter);
    if (k % 8 == 7) h->setFrameShape(QFrame::Box);
    m_bitHeaders << h;
  }
  m_built = true;
  LayOut();
  for (QWidget* w : m_content->findChildren<QWidget*>()) w->show();
  for (int line = 0; line < kMaxLines; ++line) {
    m_rowHeaders[2 * line]->setVisible(line < m_usedLines);
    m_rowHeaders[2 * line + 1]->setVisible(line < m_usedLines);
  }
}

void ByteInputValueDialog::LayOut() {
  if (!m_built) return;
  const QFontMetrics fm(QFont("Arial", 9));
  const int header = fm.horizontalAdvance("MM");
  const int scrollBar =
      m_scroll->verticalScrollBar()->isVisible() ? m_scroll->verticalScrollBar()->width() : 20;
  const int ppb = qMax(2, (m_scroll->width() - scrollBar - header - 4) / 32);
  auto lineY = [](int line) { return kLineHeight * (1 + line); };
  for (int k = 0; k < 32; ++k) m_bitHeaders[k]->setGeometry(header + k * ppb, 0, ppb, kLineHeight);
  for (int line = 0; line < kMaxLines; ++line) {
    m_rowHeaders[2 * line]->setGeometry(0, lineY(2 * line), header, kLineHeight);
    m_rowHeaders[2 * line + 1]->setGeometry(0, lineY(2 * line + 1), header, kLineHeight);
  }
  QLabel* previous = nullptr;
  int previousRow = -1;
  for (Piece& p : m_pieces) {
    const int row = p.startBit / 32;
    const int x = header + (p.startBit % 32) * ppb;
    const int w = p.bits * ppb;
    if (p.label) {
      p.label->setGeometry(x, lineY(2 * row), w, kLineHeight);
      previous = p.label;
      previousRow = row;
    } else if (previous && previousRow == row) {
      previous->resize(previous->width() + w, kLineHeight);
    }
    p.edit->setGeometry(x, lineY(2 * row + 1), w, kLineHeight);
  }
  m_content->resize(header + 32 * ppb + 4, lineY(2 * m_usedLines));
}

void ByteInputValueDialog::ShowDefault(Piece& p) {
  const bool fixed = p.field->flags & ByteInputField::kFixed;
  if (fixed) {
    p.edit->setText(QString::fromLatin1(p.field->defaultText ? p.field->defaultText : "").left(31));
    p.edit->setReadOnly(true);
    p.edit->setEnabled(false);
    return;
  }
  BitPattern pattern = AllX(p.bits);
  if (p.field->defaultText) ParseBitPatternText(pattern, p.field->defaultText);
  p.edit->setText(Format(pattern.bits, p.bits, RadixOf(p.field)));
  p.edit->setReadOnly(m_readOnly);
}

void ByteInputValueDialog::SetValues(const uint8_t* values, const uint8_t* masks, int count) {
  if (!m_built || !values || !masks) return;
  for (Piece& p : m_pieces) {
    if (p.field->flags & (ByteInputField::kFixed | ByteInputField::kExcluded)) continue;
    const int last = p.startBit + p.bits - 1;
    const uint32_t v = GetPacketBits(values, count, last, p.bits);
    const uint32_t m = GetPacketBits(masks, count, last, p.bits);
    char chars[33] = {};
    for (int i = 0; i < p.bits; ++i) {
      const int shift = p.bits - 1 - i;
      chars[i] = !((m >> shift) & 1u) ? 'X' : ((v >> shift) & 1u) ? '1' : '0';
    }
    p.edit->setText(Format(chars, p.bits, RadixOf(p.field)));
  }
}

bool ByteInputValueDialog::GetValues(uint8_t* values, uint8_t* masks, int count, int* used) const {
  if (!m_built || !values || !masks || count < 0) return false;
  std::memset(values, 0, size_t(count));
  std::memset(masks, 0, size_t(count));
  for (const Piece& p : m_pieces) {
    if (p.field->flags & ByteInputField::kExcluded) continue;
    BitPattern pattern = AllX(p.bits);
    const QByteArray text = p.edit->text().toLatin1().left(79);
    ParseBitPatternText(pattern, text.constData());
    uint32_t v = 0;
    uint32_t m = 0;
    for (int i = 0; i < p.bits; ++i) {
      v = (v << 1) | (pattern.bits[i] == '1' ? 1u : 0u);
      m = (m << 1) | (pattern.bits[i] != 'X' ? 1u : 0u);
    }
    const int last = p.startBit + p.bits - 1;
    SetPacketBits(values, count, last, v, p.bits);
    SetPacketBits(masks, count, last, m, p.bits);
  }
  int n = 0;
  for (int i = 0; i < count; ++i)
    if (masks[i]) n = i + 1;
  if (used) *used = n;
  return true;
}

void ByteInputValueDialog::on_EditSetFocus() {
  const int index = [this] {
    for (int i = 0; i < m_pieces.size(); ++i)
      if (m_pieces[i].edit == sender()) return i;
    return -1;
  }();
  if (index < 0 || m_readOnly) return;
  m_current = index;
  m_menu->clear();
  const Piece& p = m_pieces[index];
  if ((p.field->flags & (ByteInputField::kFixed | ByteInputField::kNoMenu))) {
    m_menu->hide();
    return;
  }
  if (p.field->choices) {
    for (const char* const* c = p.field->choices; *c; ++c) m_menu->addAction(QString::fromLatin1(*c));
  } else {
    m_menu->addAction(p.bits <= 2 ? "Xh (Any)" : "XXh (Any)");
    // A numeric entry per value only for narrow fields: a 32-bit field
    // would otherwise ask for four billion entries.
    if (p.bits <= kMaxMenuBits)
      for (uint32_t v = 0; v < (1u << p.bits); ++v) m_menu->addAction(QString::number(v, 16).toUpper() + "h");
  }
  m_menu->popup(p.edit->mapToGlobal(p.edit->rect().bottomLeft()));
}

void ByteInputValueDialog::on_InputMenuSelected(QAction* action) {
  cInputEdit* edit = EditAt(m_current);
  if (!edit || !action) return;
  QString text = action->text();
  const int blank = text.indexOf(QLatin1Char(' '));
  if (blank >= 0) text = text.left(blank);
  if (m_pieces[m_current].bits == 1) text = text.left(1);
  edit->setText(text);
}

void ByteInputValueDialog::on_bnDefault_clicked() {
  for (Piece& p : m_pieces) ShowDefault(p);
}

void ByteInputValueDialog::mousePressEvent(QMouseEvent* event) {
  if (m_menu->isVisible()) m_menu->hide();
  QDialog::mousePressEvent(event);
}

void ByteInputValueDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayOut();
}
