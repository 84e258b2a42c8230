#include "trigger/simple/SetupHoldChManualSetup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "core/ValueFormat.h"

SetupHoldChManualSetup::SetupHoldChManualSetup(int channelCount, const uint8_t* mask, int maskLength,
                                               bool naming, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("SetupHoldChManualSetup"));
  setFont(QFont(QStringLiteral("Arial"), 9));
  setWindowTitle(tr("Setup and Hold Violation Channel Setup"));
  setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->setObjectName(QStringLiteral("glChannel"));
  outer->addLayout(grid);
  // The mask holds 16 bytes at most: channels beyond it are offered but
  // cannot be stored.
  const int count = std::clamp(channelCount, 0, 256);
  for (int i = 0; i < count; ++i) {
    auto* box = new QCheckBox(DsoChannelName(i, naming, 0), this);
    box->setFont(QFont(QStringLiteral("Arial"), 9));
    box->setChecked(mask && i / 8 < maskLength && (mask[i / 8] >> (i % 8)) & 1u);
    grid->addWidget(box, i / 8, i % 8);
    m_boxes.append(box);
  }
  auto* row = new QHBoxLayout;
  auto button = [this](const char* name, const QString& text, const char* icon) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (icon) {
      b->setMinimumSize(93, 31);
      b->setIcon(QIcon(QString::fromLatin1(icon)));
    }
    return b;
  };
  row->addWidget(button("bnSetAll", tr("Set All"), nullptr));
  row->addWidget(button("bnClear", tr("Clear All"), nullptr));
  row->addStretch();
  row->addWidget(button("bnOK", tr("OK"), ":/icon/res/XWT_BTN_OK.png"));
  row->addWidget(button("bnCancel", tr("Cancel"), ":/icon/res/XWT_BTN_CANCEL.png"));
  outer->addLayout(row);
  QMetaObject::connectSlotsByName(this);
}

bool SetupHoldChManualSetup::GetMask(uint8_t* mask, int length) const {
  if (!mask || length <= 0) return true;
  std::memset(mask, 0, size_t(length));
  for (int i = 0; i < m_boxes.size(); ++i)
    if (m_boxes[i]->isChecked() && i / 8 < length) mask[i / 8] |= uint8_t(1u << (i % 8));
  return true;
}

void SetupHoldChManualSetup::on_bnOK_clicked() { accept(); }
void SetupHoldChManualSetup::on_bnCancel_clicked() { reject(); }

void SetupHoldChManualSetup::on_bnClear_clicked() {
  for (QCheckBox* box : m_boxes) box->setChecked(false);
}

void SetupHoldChManualSetup::on_bnSetAll_clicked() {
  for (QCheckBox* box : m_boxes) box->setChecked(true);
}
