#pragma once

class QCheckBox;
class QComboBox;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;
class cAudioWaveformWidget;

// The widget tree of the AVTP media export window, in the designer's
// manner: SetupUi builds it on the window, RetranslateUi sets every text.
// The window makes every connection itself.
class EthernetMediaExportForm {
 public:
  void SetupUi(QDialog* window);
  void RetranslateUi(QDialog* window);

  QVBoxLayout* m_pMainLayout = nullptr;
  QHBoxLayout* m_pAnalyzeLayout = nullptr;
  QLabel* m_pInfoLabel = nullptr;
  QProgressBar* m_pProgressBar = nullptr;
  QPushButton* m_pAnalyzeBtn = nullptr;
  QTabWidget* m_pTabWidget = nullptr;

  QWidget* m_pAudioPage = nullptr;
  QHBoxLayout* m_pAudioSplit = nullptr;
  QListWidget* m_pAudioListWidget = nullptr;
  QVBoxLayout* m_pAudioRight = nullptr;
  QHBoxLayout* m_pZoomLayout = nullptr;
  QLabel* m_pWaveformLabel = nullptr;
  QPushButton* m_pZoomOutBtn = nullptr;
  QPushButton* m_pZoomFitBtn = nullptr;
  QPushButton* m_pZoomInBtn = nullptr;
  cAudioWaveformWidget* m_pWaveformWidget = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QSlider* m_pAudioSeekSlider = nullptr;
  QLabel* m_pAudioTimeLabel = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QComboBox* m_pChannelSelectCombo = nullptr;
  QHBoxLayout* m_pTransportLayout = nullptr;
  QToolButton* bnStart = nullptr;
  QToolButton* m_pAudioPlayBtn = nullptr;
  QToolButton* bnLast = nullptr;
  QHBoxLayout* m_pAudioParamsLayout = nullptr;
  QLabel* m_pAudioParamsLabel = nullptr;
  QCheckBox* m_pAudioAutoCheck = nullptr;
  QSpinBox* m_pAudioRateSpin = nullptr;
  QSpinBox* m_pAudioChannelsSpin = nullptr;
  QComboBox* m_pAudioBitDepthCombo = nullptr;

  QWidget* m_pVideoPage = nullptr;
  QHBoxLayout* m_pVideoSplit = nullptr;
  QListWidget* m_pVideoListWidget = nullptr;
  QVBoxLayout* m_pVideoRight = nullptr;
  QLabel* m_pPreviewLabel = nullptr;
  QLabel* m_pFrameCountLabel = nullptr;
  QHBoxLayout* m_pPlaybackLayout = nullptr;
  QPushButton* m_pVideoPlayBtn = nullptr;
  QSlider* m_pFrameSlider = nullptr;
  QHBoxLayout* m_pRawSizeLayout = nullptr;
  QLabel* m_pRawSizeLabel = nullptr;
  QCheckBox* m_pVideoAutoCheck = nullptr;
  QSpinBox* m_pWidthSpin = nullptr;
  QLabel* m_pRawSizeXLabel = nullptr;
  QSpinBox* m_pHeightSpin = nullptr;

  QWidget* m_pSyncPage = nullptr;
  QVBoxLayout* m_pSyncLayout = nullptr;
  QGridLayout* m_pSyncSelectLayout = nullptr;
  QLabel* m_pSyncAudioLabel = nullptr;
  QComboBox* m_pSyncAudioCombo = nullptr;
  QLabel* m_pSyncVideoLabel = nullptr;
  QComboBox* m_pSyncVideoCombo = nullptr;
  QLabel* m_pSyncPreviewLabel = nullptr;
  QLabel* m_pSyncInfoLabel = nullptr;
  QHBoxLayout* m_pSyncPlaybackLayout = nullptr;
  QSlider* m_pSyncSeekSlider = nullptr;
  QLabel* m_pSyncTimeLabel = nullptr;
  QHBoxLayout* horizontalLayout_2 = nullptr;
  QToolButton* bnSyncStart = nullptr;
  QToolButton* m_pSyncPlayBtn = nullptr;
  QToolButton* bnSyncLast = nullptr;

  QHBoxLayout* m_pBtnLayout = nullptr;
  QPushButton* m_pExportBtn = nullptr;
  QPushButton* m_pCloseBtn = nullptr;
};
