#pragma once

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGraphicsView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class ZqSpinBox;
class cDetectDataRate;
class ConnectorPicture;

// The channel panel of the protocol setting dialogs: one row per protocol
// signal (caption, channel spin box, a check box for optional signals), the
// choice between the LA probe port and an extended port with a picture of
// the connector, an optional bit-rate row, and the live readout and trace
// of the bit rate measured on the first signal's channel. The measurement is
// one worker for the whole program (DetectionWorker): a panel that starts
// detecting ends the detection of any other.
class cChannelWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxRows = 128;

  explicit cChannelWidget(QWidget* parent = nullptr);
  ~cChannelWidget() override;

  void Setup(int deviceChannels, int rows, int pictureIndex, QObject* thresholdWidget, bool extPortSelected,
             bool previewBesideRows);
  void SetChannel(int row, int channel);
  int GetChannel(int row) const;
  void SetChannelEnabled(int row, bool enabled);
  void SetChannelName(int row, const QString& name);
  void SetChannelChecked(int row, bool checked);
  void SetOptionalRowCount(int count);
  bool AreOptionalRowsChecked() const;
  bool IsExtPortSelected() const;
  void SelectExtPort(bool on);
  void SetExtPortText(const QString& caption, bool keepsThreshold, bool flag);
  void SetVersionText(const QString& text);
  void ShowBitRate(const QString& caption, bool editForm, int mode);
  void AddBitRateItem(const QString& text);
  void SetBitRate(int bps);
  int GetBitRate() const;
  void RestartDetection();

  int RowCount() const { return m_rowCount; }
  int PictureIndex() const { return m_pictureIndex; }
  QCheckBox* RowCheckBox(int row) const;
  QLabel* RowLabel(int row) const;
  ZqSpinBox* RowSpinBox(int row) const;
  ConnectorPicture* Picture() const { return m_picture.get(); }
  QTimer* DebounceTimer() const { return m_debounce; }
  QString FrequencyText() const;

  int DetectionProtocol = 32;

  // The one worker of the program, null when none runs.
  static cDetectDataRate* DetectionWorker;

 signals:
  void sig_LAPortSelect();
  void sig_ExtPortSelect();
  void sig_ResetDetect();
  void sig_ChUpdate();
  // A detection was started (tests and the dialogs' status follow it).
  void sig_DetectionStarted();

 public slots:
  void UpdateUI();
  void onTimeOut();
  void On_UpdateWaveformUI();
  void on_m_LA_Port_Btn_clicked(bool checked);
  void on_m_ExtnedPort_Btn_clicked(bool checked);
  void on_m_GetBitrateBtn_clicked();
  void on_ThresChange();
  void on_SpinValueChanged(int value);
  void on_CheckStateChanged(bool checked);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildForm();
  void RetranslateUi();
  void PortRestart(bool laPortClicked);
  void StartDetection(int channel, bool onExtPort);
  void SetThresholdEnabled(bool enabled);
  bool UsesCombo() const;

  QGroupBox* Channel_Box;
  QGraphicsView* m_ConnectorObj;
  QRadioButton* m_ExtnedPort_Btn;
  QRadioButton* m_LA_Port_Btn;
  QFrame* line;
  QLabel* m_ChName;
  QLabel* m_Freq;
  QLabel* m_DataRateName;
  QLineEdit* m_DataRateEdit;
  QLabel* m_DataRateNameUnit;
  QGraphicsView* m_DetectDataRateWft;
  QComboBox* m_DataRateCombo;
  QPushButton* m_GetBitrateBtn;
  QLabel* m_Version;

  QCheckBox* m_checks[kMaxRows] = {};
  QLabel* m_labels[kMaxRows] = {};
  ZqSpinBox* m_spins[kMaxRows] = {};
  int m_rowCount = 0;
  int m_optionalRowCount = 0;
  int m_pictureIndex = 0;
  int m_bitRateMode = 0;
  bool m_extPortKeepsThreshold = false;
  bool m_extPortFlag = false;
  bool m_previewBesideRows = false;
  QObject* m_threshold = nullptr;
  QTimer* m_debounce = nullptr;
  std::unique_ptr<ConnectorPicture> m_picture;
};

// Stops and deletes the program's detection worker, if any.
void StopDataRateDetection();
