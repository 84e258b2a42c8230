#pragma once

#include "la/waveform/CHINFO.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

// The small frameless popup beside a label of the waveform area: name,
// colour, value display type, kind (signal, group, bus decode, oscilloscope
// channel), channel, decoder and the oscilloscope scale of one label. It
// edits its own deep copy of the label's record and sends every change at
// once (sig_OnChInfoChanged); closing normally sends the record once more,
// Esc and a forced close do not (earlier changes stay).
class LaChannelSetting : public QWidget {
  Q_OBJECT

 public:
  // Volts-per-division steps in microvolts, 1 mV to 5 kV.
  static constexpr int kVoltDivSteps = 21;
  static const qint64 kVoltDiv[kVoltDivSteps];
  static constexpr int kColourCount = 16;
  static QColor LabelColour(int index);

  LaChannelSetting(LPCHINFO lpChInfo, LPCHINFO lpSaved, int iTotalChannels, int iPodsPerDevice, bool fPodB,
                   bool fNumbered, QWidget* parent, int iChPerDevice = 0);
  ~LaChannelSetting() override;

  void SetChannelNames(bool fHasNames, const QStringList& names, int iFirst);
  // The working record (what the next notification carries).
  const CHINFO& Working() const { return m_Work; }
  QString ChannelName(int iChannel) const;
  // The decoder lists the popup offers: the parent waveform area's, else none.
  int FindDecoder(const QString& name) const;

 signals:
  void sig_OnChInfoChanged(LPCHINFO lpChInfo);
  void sig_bnLaProtocolSetting_clicked();

 public slots:
  void on_ForceClose();
  void on_CloseTimer();
  void onLabelNameChanged();
  void onbnColorMenu_clicked(QAction* pAction);
  void onbnChannelMenu_clicked(QAction* pAction);
  void on_cbDecode_currentIndexChanged(int index);
  void on_cbDecode_activated(int index);
  void on_bnProtocolSetting_clicked();
  void on_bnBusSetting_clicked();
  void on_raSignal_clicked();
  void on_raParaBus_clicked();
  void on_raDecode_clicked();
  void on_enLabelName_editingFinished();
  void on_enLabelName_returnPressed();
  void onbnVoltDivMenu_clicked(QAction* pAction);
  void onbnVoltOfsMenu_clicked(QAction* pAction);
  void on_ValueTypeChanged(QAction* pAction);
  void on_ckInverseDisplay_clicked();
  void on_ckSuspendDecode_clicked();
  void on_bnVDivL_clicked();
  void on_bnVDivS_clicked();
  void on_ckSyncHwSetting_clicked();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildForm();
  void BuildMenus();
  void LoadLabel(LPCHINFO lpChInfo);
  void SetLabelKind(int kind);
  void Emit();
  void SetVoltDiv(qint64 microvolts);
  void ShowOffset(bool withPlus);
  void ShowDsoPanel(bool show);
  void CloseAndDelete();
  QString ValueTypeText(int code) const;

  CHINFO m_Work;
  const CHINFO* m_pSaved;
  int m_iTotalChannels;
  int m_iPodsPerDevice;
  bool m_fPodB;
  bool m_fNumbered;
  int m_iChPerDevice;
  bool m_fDecodersAvailable = false;
  QStringList m_lstDisplayNames;
  QStringList m_lstPluginNames;
  bool m_fMouseInside = false;
  bool m_fBusy = true;
  bool m_fCancelled = true;
  QTimer m_CloseTimer;

  QMenu* m_pValueTypeMenu = nullptr;
  QMenu* m_pColourMenu = nullptr;
  QMenu* m_pChannelMenu = nullptr;
  QMenu* m_pVoltDivMenu = nullptr;
  QMenu* m_pVoltOfsMenu = nullptr;

  QLabel* lbLabelName = nullptr;
  QLineEdit* enLabelName = nullptr;
  QLabel* lbLabelColor = nullptr;
  QPushButton* bnLabelColor = nullptr;
  QLabel* label_3 = nullptr;
  QPushButton* bnValueType = nullptr;
  QLabel* lbInverse = nullptr;
  QCheckBox* ckInverseDisplay = nullptr;
  QRadioButton* raSignal = nullptr;
  QPushButton* bnSignalChannel = nullptr;
  QRadioButton* raParaBus = nullptr;
  QToolButton* bnBusSetting = nullptr;
  QRadioButton* raDecode = nullptr;
  QComboBox* cbDecode = nullptr;
  QToolButton* bnProtocolSetting = nullptr;
  QCheckBox* ckSuspendDecode = nullptr;
  QWidget* wdDSOCtrl = nullptr;
  QFrame* lineDsoDisplay = nullptr;
  QWidget* wdSyncHwSetting = nullptr;
  QCheckBox* ckSyncHwSetting = nullptr;
  QPushButton* bnVoltDiv = nullptr;
  QPushButton* bnVDivL = nullptr;
  QPushButton* bnVDivS = nullptr;
  QPushButton* bnVoltOfs = nullptr;
};
