#pragma once
// The data channels of the setup/hold trigger chosen one by one: a check
// box per channel, eight to a row, editing a copy of the trigger's
// 16-byte channel mask (channel c is bit c mod 8 of byte c div 8).
#include <QDialog>
#include <QList>
#include <cstdint>

class QCheckBox;

class SetupHoldChManualSetup : public QDialog {
  Q_OBJECT
 public:
  SetupHoldChManualSetup(int channelCount, const uint8_t* mask, int maskLength, bool naming, QWidget* parent);

  // Zeroes the length bytes and sets the bits of the checked channels that
  // fit in them.
  bool GetMask(uint8_t* mask, int length) const;
  const QList<QCheckBox*>& boxes() const { return m_boxes; }

 public slots:
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_bnClear_clicked();
  void on_bnSetAll_clicked();

 private:
  QList<QCheckBox*> m_boxes;
};
