#pragma once

#include "la/settings/DeskewHistogram.h"

#include <QDialog>
#include <QPixmap>
#include <QTimer>

#include <memory>
#include <vector>

class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QSpacerItem;
class WaveformArea;

// "Auto Deskew": captures edges of a reference input with the analyzer's
// deskew firmware, counts every input's transitions around the reference
// edge and proposes each channel's deskew. "Accept" hands the proposals
// (ps) back to the deskew dialog. The device is polled on a 100 ms timer;
// closing the dialog stops a capture still running.
class ChPhaseHist : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kProtocolId = 410;
  static constexpr qint64 kBufferSize = 0x1400000;
  static constexpr int kTriggerBlockSize = 88;
  static constexpr quint32 kInfoMarker = 0x96946217;

  ChPhaseHist(int slot, WaveformArea* area, int channelCount, bool highRate, const qint32* podThresholds,
              int thresholdCount, QWidget* parent = nullptr);
  ~ChPhaseHist() override;

  void SetInitialValues(const qint32* values, int count);
  // The pause after the trigger block before a run (the analyzer digests it).
  void SetSettleMs(int ms) { m_iSettleMs = ms; }
  // The 88-byte trigger block for a reference row and edge.
  static QByteArray TriggerBlock(int referenceRow, int channelCount, bool rising);
  // "Capturing...12.05%" and the like.
  QString StatusText() const;
  static int FindReferenceChannel(WaveformArea* area, bool highRate);

  int ReferenceRow() const { return m_iReferenceRow; }
  int EdgeCode() const { return m_iEdge; }
  int Progress() const { return m_iProgress; }
  int Status() const { return m_iStatus; }
  bool IsRunning() const { return m_fRunning; }
  const std::vector<qint32>& Results() const { return m_Results; }
  const DeskewHistogram& Histogram() const { return m_Histogram; }
  int RowCount() const { return int(m_RowButtons.size()); }
  QPushButton* RowButton(int i) const { return m_RowButtons[size_t(i)]; }
  QSpinBox* RowSpinBox(int i) const { return m_RowSpins[size_t(i)]; }

 signals:
  void sig_UpdateTuningInfo(qint32* results, int count);

 public slots:
  void onUpdateDisplayType(int type);
  void onTimer();
  void on_bnCapture_clicked();
  void on_bnChannelClicked();
  void on_spSpinboxValueChanged(int value);
  void on_bnOK_clicked();
  void on_bnCancel_clicked();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Entry {
    int kind = 0;  // 0 one channel, 1 bus, 2 decoder
    const int* channels = nullptr;
    int channel = 0;  // the channel of a single entry, the count of a list
    QString name;
  };
  void BuildForm();
  void BuildLists();
  void PrepareDevice(bool rising);
  void StopCapture();
  void AccumulateHistogram(bool clear);
  void UpdateRows(int which);
  void UpdateButtons();
  void UpdateStatus();
  void LayoutRowsAndScale();
  void DeleteRows();
  void CreateRows(int count);
  int RowChannel(int row) const;
  QPixmap DrawChannelHistogram(int row, int width, int height, qint32 value, const QColor& background) const;
  QPixmap DrawLabelHistogram(const int* channels, int count, int width, int height,
                             const QColor& background) const;
  const std::vector<Entry>& CurrentList() const { return m_iViewType == 0 ? m_ChannelList : m_LabelList; }

  QTimer m_Timer;
  WaveformArea* m_pArea;
  bool m_fHighRate;
  int m_iViewType = 0;
  int m_iSlot;
  int m_iChannels;
  int m_iClocks;
  int m_iReferenceRow;
  int m_iEdge = 3;
  std::unique_ptr<uchar[]> m_pBuffer;
  qint64 m_i64Valid = 0;
  DeskewHistogram m_Histogram;
  std::vector<qint32> m_Thresholds;
  bool m_fRunning = false;
  bool m_fRebuilding = false;
  bool m_fSecondPass = false;
  std::vector<QPushButton*> m_RowButtons;
  std::vector<QLabel*> m_RowPictures;
  std::vector<QSpinBox*> m_RowSpins;
  QSpacerItem* m_pSpacer = nullptr;
  std::vector<qint32> m_Results;
  std::vector<Entry> m_LabelList;
  std::vector<Entry> m_ChannelList;
  int m_iProgress = 0;
  int m_iStatus = -1;
  int m_iSettleMs = 200;

  QLabel* lbName;
  QLabel* lbTimescale;
  QLabel* lbRemark;
  QScrollArea* saHistArea;
  QWidget* saLayout;
  QGridLayout* m_pGrid;
  QPushButton* bnCapture;
  QProgressBar* pbProgress;
  QPushButton* bnOK;
  QPushButton* bnCancel;
};
