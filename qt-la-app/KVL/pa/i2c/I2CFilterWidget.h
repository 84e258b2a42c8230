#pragma once

#include "pa/framework/cCommonFilterDlg.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class cI2CFilter;

// The I2C filter panel of a report view: the address, data, direction and
// acknowledge conditions of the I2C filter record.
class I2CFilterWidget : public cCommonFilterDlg {
  Q_OBJECT

 public:
  explicit I2CFilterWidget(cI2CFilter* filter);

  // Hexadecimal bytes 0-255 of text (at most 8, others skipped) into
  // pattern[8]; the number stored.
  static int QStr2QUI32Buf(const QString& text, qint32 pattern[8]);
  // The first min(count, 8) bytes as upper-case hexadecimal, blank-separated.
  static QString QUI32Buf2QStr(const qint32 pattern[8], int count);

  QLabel* m_stChkAddr;
  QLineEdit* m_edAddrValue;
  QCheckBox* m_CK_Not7BitAddr;
  QLabel* m_stChkAddrEx;
  QLineEdit* m_edAddrValueEx;
  QCheckBox* m_CK_Not10BitAddr;
  QLabel* label;
  QCheckBox* m_CK_NotData;
  QLineEdit* m_edDataValue;
  QCheckBox* m_CK_ACKADDR;
  QCheckBox* m_CK_NACKADDR;
  QCheckBox* m_CK_Read;
  QCheckBox* m_CK_Write;

 public slots:
  void FilterApply() override;
  void FilterClear() override;
  void FilterUpdate2UI() override;

 private:
  cI2CFilter* filter_;
};
