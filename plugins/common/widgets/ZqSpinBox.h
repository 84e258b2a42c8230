#pragma once

#include <QSpinBox>

#include "DecoderPluginApi.h"

// A spin box that shows a channel by the name the host shows for it (pod
// letter and number, LA/PX series, oscilloscope channel or plain number),
// or a bit count in display mode 1.
class ZqSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  explicit ZqSpinBox(QWidget* parent = nullptr);

  void SetNaming(bool podLetters, bool secondSeries, bool scopeNaming);
  void SetNumberedNaming(bool laSeries, bool scope);
  void SetDisplayMode(int mode) { displayMode_ = mode; }
  // The naming the host's flags word (+156) asks for.
  void ApplyDisplayFlags(const _PLUGINCFG* cfg);
  QString ChannelText(int value) const;

 protected:
  QString textFromValue(int value) const override;
  int valueFromText(const QString& text) const override;
  QValidator::State validate(QString& text, int& pos) const override;

 private:
  uint8_t numberedNaming_ = 0;
  uint8_t podLetters_ = 0;
  uint8_t secondSeries_ = 0;
  uint8_t scopeNaming_ = 0;
  int32_t displayMode_ = 0;
};

void ApplyChannelNaming(ZqSpinBox* spinBox, const _PLUGINCFG* cfg);
