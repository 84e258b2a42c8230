#pragma once

#include <QSpinBox>
#include <functional>

// The spin box in which the user picks a logic-analyzer channel. On a device
// with fewer than two pods the text is the channel number (0 to 31); on a
// larger one it is the pod letter and the channel within the pod (A0 to
// D31). Either form may be typed in any letter case and with blanks.
class ZqSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  explicit ZqSpinBox(QWidget* parent = nullptr);

  // Where new boxes learn the pod count of the current protocol-analyzer
  // device. The protocol-analyzer framework installs its source at start; with
  // none, or when the device cannot tell, the count is 2.
  static void SetPodCountSource(std::function<int()> source);

  bool SkipPodA = false;  // pod letters start at B: value 0 is B0, "A" is refused
  int PodCount = 2;       // fixed when the box is built
  int ZeroPadWidth = -1;  // digits of the plain number, -1 for no leading zeros

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  int valueFromText(const QString& text) const override;
  QString textFromValue(int value) const override;

 private:
  // The channel index of a text, or -1 when the text names no channel.
  int ChannelOfText(const QString& text) const;
};
