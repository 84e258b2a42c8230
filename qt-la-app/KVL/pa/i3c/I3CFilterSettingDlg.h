#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QPushButton;

// Picks one condition of the I3C filter: a packet type and a CCC.
class I3CFilterSettingDlg : public QDialog {
  Q_OBJECT

 public:
  explicit I3CFilterSettingDlg(QWidget* parent = nullptr);

  // The packet types by index ("---" first).
  static const QStringList& FrameTexts();
  // "---", then one entry per CCC code: the index of a code is code + 1.
  static const QStringList& CommandTexts();

  qint32 frameIndex = 0;
  qint32 commandIndex = 0;

  QGroupBox* groupBox;
  QComboBox* cbFrameFilter;
  QGroupBox* groupBox_2;
  QComboBox* cbCmdFilter;
  QPushButton* bnOK;
  QPushButton* bnCancel;

 private slots:
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
};
