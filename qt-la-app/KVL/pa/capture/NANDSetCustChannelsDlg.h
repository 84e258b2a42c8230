#pragma once

#include <QDialog>
#include <QVector>

class ZqSpinBox;

// "User Defined Channel Settings": the LA channel of each NAND I/O line,
// eight rows for a x8 device and sixteen for a x16 one. This form is the
// plain row list; the NAND flash module brings its own.
class NANDSetCustChannelsDlg : public QDialog {
  Q_OBJECT

 public:
  NANDSetCustChannelsDlg(int channelLimit, bool x16, bool dqNaming, bool slotB, QWidget* parent = nullptr);

  static constexpr int kRows = 16;
  // In slot B a preset below 32 is shown on slot B's channel of the same number.
  void SetChannel(int row, int channel);
  int Channel(int row) const;

 private:
  QVector<ZqSpinBox*> m_rows;
  bool m_slotB;
};
