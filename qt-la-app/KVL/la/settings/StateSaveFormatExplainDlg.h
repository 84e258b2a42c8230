#pragma once
// "State Save File Format": explains the raw state file with drawn hex
// dumps of an example file for 16, 32, 64 and 128 channels.
#include <QDialog>
#include <QPixmap>

class StateSaveFormatExplainDlg : public QDialog {
  Q_OBJECT
 public:
  explicit StateSaveFormatExplainDlg(QWidget* parent);

  static QPixmap ExplainPixmap(int channelCount);
  // The first 80 bytes of the example file: sample k (from 1) holds k in
  // its first byte.
  static QByteArray ExampleBytes(int channelCount);

 public slots:
  void on_bnOK_clicked();
};
