#pragma once

#include <QDialog>

class QComboBox;
class cNANDParam;

// "Vendors Settings": picks a NAND part and writes its device fields into
// the settings object. This form offers a short fixed list of parts; the
// NAND flash module brings the vendor tables.
class NANDSetVendorsDlg : public QDialog {
  Q_OBJECT

 public:
  NANDSetVendorsDlg(cNANDParam* param, QWidget* parent = nullptr);

 private slots:
  void on_bnOK_clicked();

 private:
  cNANDParam* m_param;
  QComboBox* m_parts;
};
