#include "pa/hidoveri2c/HIDOverI2CFilterWidget.h"

#include "pa/hidoveri2c/cHIDOverI2CFilter.h"
#include "pa/i2c/I2CBusTables.h"

#include <QCheckBox>
#include <QFont>

HIDOverI2CFilterWidget::HIDOverI2CFilterWidget(cHIDOverI2CFilter* filter) : filter_(filter) {
  setObjectName(QStringLiteral("HIDOverI2CFilterWidget"));
  resize(203, 202);
  setWindowTitle(QStringLiteral("Form"));
  setFont(QFont(QStringLiteral("Arial"), 10));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto box = [this](const char* name, const QString& text, int y) {
    auto* check = new QCheckBox(text, this);
    check->setObjectName(QString::fromLatin1(name));
    check->setGeometry(10, y, 191, 16);
    return check;
  };
  m_CK_HID = box("m_CK_HID", tr("HID Descriptor"), 20);
  m_CK_NotHID = box("m_CK_NotHID", tr("Not HID Descriptor"), 50);
  m_CK_ReportDesc = box("m_CK_ReportDesc", tr("Report Descriptor"), 80);
  m_CK_NotReportDesc = box("m_CK_NotReportDesc", tr("Not Report Descriptor"), 110);
  m_CK_Read = box("m_CK_Read", tr("Read"), 140);
  m_CK_Write = box("m_CK_Write", tr("Write"), 170);
  ConnectChildWidgets(this);
}

void HIDOverI2CFilterWidget::FilterApply() {
  quint8* r = filter_->Record();
  const struct {
    QCheckBox* box;
    int at;
    int value;
  } boxes[] = {
      {m_CK_HID, cHIDOverI2CFilter::kHideHIDAt, 1},
      {m_CK_NotHID, cHIDOverI2CFilter::kHideNotHIDAt, 1},
      {m_CK_ReportDesc, cHIDOverI2CFilter::kHideReportAt, 1},
      {m_CK_NotReportDesc, cHIDOverI2CFilter::kHideNotReportAt, 1},
      {m_CK_Write, cHIDOverI2CFilter::kHideWritesAt, kI2CWrite},
      {m_CK_Read, cHIDOverI2CFilter::kHideReadsAt, kI2CRead},
  };
  for (const auto& b : boxes) {
    filter_->SetInt(b.at, b.box->isChecked() ? b.value : 0);
    if (b.box->isChecked()) r[cHIDOverI2CFilter::kOnAt] = 1;
  }
  filter_->ForgetDirection();
  changed = 0;
}

void HIDOverI2CFilterWidget::FilterClear() {
  ClearChildWidgets(this);
  filter_->Record()[cHIDOverI2CFilter::kOnAt] = 0;
  changed = 0;
}

void HIDOverI2CFilterWidget::FilterUpdate2UI() {
  if (filter_->Record()[cHIDOverI2CFilter::kOnAt]) {
    ClearChildWidgets(this);
    m_CK_HID->setChecked(filter_->Int(cHIDOverI2CFilter::kHideHIDAt) != 0);
    m_CK_NotHID->setChecked(filter_->Int(cHIDOverI2CFilter::kHideNotHIDAt) != 0);
    m_CK_ReportDesc->setChecked(filter_->Int(cHIDOverI2CFilter::kHideReportAt) != 0);
    m_CK_NotReportDesc->setChecked(filter_->Int(cHIDOverI2CFilter::kHideNotReportAt) != 0);
    m_CK_Write->setChecked(filter_->Int(cHIDOverI2CFilter::kHideWritesAt) == kI2CWrite);
    m_CK_Read->setChecked(filter_->Int(cHIDOverI2CFilter::kHideReadsAt) == kI2CRead);
  }
  changed = 0;
}
