#pragma once

#include "pa/capture/PAChannelMap.h"
#include "pa/capture/PAChannelSet.h"
#include "pa/capture/PACustChSettings.h"
#include "pa/capture/PASignalMap.h"
#include "pa/capture/ProbeSlotInfo.h"

#include <QWidget>

class QComboBox;
class QGraphicsView;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class cDetectProbe;
class cSetQGraphImg;

// The left panel of the storage-probe settings dialogs (eMMC, SD 3.0, NAND,
// UHS-II): sample rate, the wiring of the primary analyzer (the probe's
// default wiring or custom channels), an optional secondary analyzer or
// plain LA channels on the channels the primary one leaves free, and the
// thresholds of both. The widget holds every channel record by value; the
// owning dialog loads them with the setters and reads them back on OK.
class XRN_ChannelWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRateCount = 5;
  static constexpr int kMapEntries = PASignalMap::kSignals;

  explicit XRN_ChannelWidget(QWidget* parent = nullptr);
  ~XRN_ChannelWidget() override;

  // Probe types: 0 LA, 1 eMMC, 2 NAND, 3 SD 4 (UHS-II), 4 SD 3. An empty
  // custom text offers only the default wiring.
  void SetProbeType(int type, const QString& customText);
  int ProbeType() const { return m_probeType; }
  void SetDefaultChannel(bool on, bool secondary);
  void ShowSecondaryDefaultChannel();
  void ShowInfoButton();
  bool IsDefaultChannel() const;
  bool IsSecondaryDefaultChannel() const;
  bool IsDefaultMapping() const;
  bool IsDefaultLaMapping() const;

  quint64 GetSampleRate() const;
  void SetSampleRate(quint64 rate);

  int GetChannelMap(qint16 map[kMapEntries]) const;
  void SetChannelMap(const qint16 map[kMapEntries], int source);
  void GetEmmcDefaultMap(qint16 map[kMapEntries]) const;
  void GetSdDefaultMap(qint16 map[kMapEntries]) const;
  static quint64 ChannelMapMask(const qint16 map[kMapEntries]);
  int GetChannelThreshold() const;
  void SetChannelThreshold(qint16 millivolts);

  void SetLaMode(bool enabled, int index);
  bool GetLaMode(int* index) const;
  int GetProbeThreshold() const;
  void SetProbeThreshold(qint16 millivolts);

  void GetLaChannelMap(PAChannelMap* out) const { *out = m_ioMap; }
  void SetLaChannelMap(const PAChannelMap& map) { m_ioMap = map; }
  quint64 GetLaChannelMask() const { return m_ioMap.ChannelMask(); }
  void GetPaChannelMap(PACustChSettings* out) const { *out = m_secondaryNand; }
  void SetPaChannelMap(const PACustChSettings& settings) { m_secondaryNand = settings; }
  quint64 GetPaChannelMask() const { return m_secondaryNand.NandChannelMask(); }
  void GetNandChannelMap(PACustChSettings* out) const { *out = m_nand; }
  void SetNandChannelMap(const PACustChSettings& settings) { m_nand = settings; }
  static quint64 NandChannelMask(const PACustChSettings& settings);
  static void GetNandDefaultSettings(PACustChSettings* out);

  void SetSdSecondaryMap(const PASignalMap& map, int source);
  int GetSdSecondaryMap(PASignalMap* out) const;
  quint64 GetSdSecondaryMask() const;
  void SetEmmcSecondaryMap(const PASignalMap& map, int source);
  int GetEmmcSecondaryMap(PASignalMap* out) const;
  quint64 GetEmmcSecondaryMask() const { return m_emmcSecondary.ChannelMask(); }

  // The probe kinds a capture of the protocol expects in slot A (out[0])
  // and slot B (out[1]); -1 for none. out[2] and out[3] stay -1.
  static void ExpectedSlotProbes(int protocolId, bool defaultProbe, int source, bool secondaryOn,
                                 int secondaryIndex, int emmcSecondarySource, int sdSecondarySource,
                                 int out[4], bool nandOnChosenSlot);

  const ProbeSlotInfo& SlotInfo() const { return m_slotInfo; }
  const PAChannelSet& PrimarySet() const { return m_primary; }
  int SecondaryDecodeIndex() const { return m_secondaryIndex; }
  // The pictures the two views show (-1: none).
  int ProbePicture() const;
  int SecondaryPicture() const;
  cDetectProbe* DetectionThread() const { return m_detect; }

 signals:
  void sig_CustDlgClickOK();
  void sig_SampleRate_Changed();

 public slots:
  void on_m_cbSampleRare_currentIndexChanged(int index);
  void on_m_cbLAMode_clicked(bool checked);
  void on_m_LA_Decode_1_clicked();
  void on_m_LA_Decode_2_clicked();
  void on_m_LA_Decode_3_clicked();
  void on_m_CustomChannel_clicked();
  void on_m_DefaultChannel_clicked();
  void on_m_DefaultChannel_1_clicked();
  void on_m_PACustBtn_clicked();
  void on_m_InfoBtn_clicked();
  void on_m_LA_Decode_1Btn_clicked();
  void on_m_LA_Decode_2Btn_clicked();
  void on_m_LA_Decode_3Btn_clicked();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildForm();
  void RetranslateUi();
  void ApplyProbeTexts();
  void SelectLaDecode(int index, bool enable);
  void UpdateCustomButtonText();
  void UpdateProbeSlotInfo();
  void FillProbeSlotInfo();
  void UpdateRateMessage(quint64 rate);
  void EditLaDecodeChannels(int index);
  int SlotOffset() const;
  void DeriveSecondGroup(qint16 map[kMapEntries]) const;
  QRadioButton* LaDecodeButton(int index) const;
  QPushButton* LaDecodeEditButton(int index) const;
  void PlaceNandDialog(QWidget* dialog, bool besideHalf, int width) const;

  ProbeSlotInfo m_slotInfo;

  QLabel* m_cbSampleRareTxt = nullptr;
  QComboBox* m_cbSampleRare = nullptr;
  QLabel* m_lbMsg = nullptr;
  QGroupBox* m_PACh_Grp = nullptr;
  QGraphicsView* m_ProbeImg = nullptr;
  QRadioButton* m_DefaultChannel = nullptr;
  QPushButton* m_InfoBtn = nullptr;
  QRadioButton* m_DefaultChannel_1 = nullptr;
  QRadioButton* m_CustomChannel = nullptr;
  QPushButton* m_PACustBtn = nullptr;
  QGroupBox* m_cbLAMode = nullptr;
  QRadioButton* m_LA_Decode_1 = nullptr;
  QPushButton* m_LA_Decode_1Btn = nullptr;
  QRadioButton* m_LA_Decode_2 = nullptr;
  QPushButton* m_LA_Decode_2Btn = nullptr;
  QRadioButton* m_LA_Decode_3 = nullptr;
  QPushButton* m_LA_Decode_3Btn = nullptr;
  QGraphicsView* m_ProbeImg_2nd = nullptr;

  cSetQGraphImg* m_probePicture = nullptr;
  cSetQGraphImg* m_secondaryPicture = nullptr;
  int m_probeType = 0;
  int m_secondaryIndex = 0;
  cDetectProbe* m_detect = nullptr;
  PAChannelSet m_primary;
  PACustChSettings m_nand;
  PACustChSettings m_secondaryNand;
  PAChannelMap m_ioMap;
  PAChannelSet m_sdSecondary;
  PAChannelSet m_emmcSecondary;
  bool m_customHidden = false;
};
