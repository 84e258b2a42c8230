#include "ethernet/window/media/EthernetMediaExportForm.h"

#include "ethernet/window/media/cAudioWaveformWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

template <typename T>
T* Named(T* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
  return object;
}

// Every widget but the progress bar shares the one font of the form.
template <typename T>
T* Widget(T* widget, const char* name) {
  QFont font;
  font.setFamily(QStringLiteral("Arial"));
  widget->setFont(font);
  return Named(widget, name);
}

QSpacerItem* Spacer() { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }

QToolButton* ToolButton(QWidget* parent, const char* name, const char* icon) {
  auto* button = Widget(new QToolButton(parent), name);
  button->setIcon(QIcon(QString::fromLatin1(icon)));
  button->setIconSize(QSize(32, 32));
  return button;
}

QPushButton* IconButton(QWidget* parent, const char* name, const char* icon) {
  auto* button = Widget(new QPushButton(parent), name);
  button->setIcon(QIcon(QString::fromLatin1(icon)));
  return button;
}

QSpinBox* AutoSizeSpin(QWidget* parent, const char* name) {
  auto* spin = Widget(new QSpinBox(parent), name);
  spin->setRange(0, 16384);
  return spin;
}

const char* const kPreviewStyle = "QLabel { background: #202020; color: #AAAAAA; }";

}  // namespace

void EthernetMediaExportForm::SetupUi(QDialog* window) {
  if (window->objectName().isEmpty()) window->setObjectName(QStringLiteral("EthernetMediaExportDlg"));
  window->resize(880, 520);
  QFont font;
  font.setFamily(QStringLiteral("Arial"));
  window->setFont(font);

  m_pMainLayout = Named(new QVBoxLayout(window), "m_pMainLayout");
  m_pAnalyzeLayout = Named(new QHBoxLayout(), "m_pAnalyzeLayout");
  m_pInfoLabel = Widget(new QLabel(window), "m_pInfoLabel");
  m_pAnalyzeLayout->addWidget(m_pInfoLabel);
  m_pProgressBar = Named(new QProgressBar(window), "m_pProgressBar");
  m_pProgressBar->setMinimumSize(160, 0);
  m_pProgressBar->setValue(0);
  m_pProgressBar->setVisible(false);
  m_pAnalyzeLayout->addWidget(m_pProgressBar);
  m_pAnalyzeBtn = IconButton(window, "m_pAnalyzeBtn", ":/icon/res/RptIcon_Find.png");
  m_pAnalyzeBtn->setMinimumSize(150, 0);
  m_pAnalyzeLayout->addWidget(m_pAnalyzeBtn);
  m_pMainLayout->addLayout(m_pAnalyzeLayout);

  m_pTabWidget = Widget(new QTabWidget(window), "m_pTabWidget");

  // Audio tab.
  m_pAudioPage = Widget(new QWidget(), "m_pAudioPage");
  m_pAudioSplit = Named(new QHBoxLayout(m_pAudioPage), "m_pAudioSplit");
  m_pAudioListWidget = Widget(new QListWidget(m_pAudioPage), "m_pAudioListWidget");
  m_pAudioSplit->addWidget(m_pAudioListWidget);
  m_pAudioRight = Named(new QVBoxLayout(), "m_pAudioRight");
  m_pZoomLayout = Named(new QHBoxLayout(), "m_pZoomLayout");
  m_pWaveformLabel = Widget(new QLabel(m_pAudioPage), "m_pWaveformLabel");
  m_pZoomLayout->addWidget(m_pWaveformLabel);
  m_pZoomLayout->addItem(Spacer());
  m_pZoomOutBtn = IconButton(m_pAudioPage, "m_pZoomOutBtn", ":/icon/res/ZoomOut.png");
  m_pZoomLayout->addWidget(m_pZoomOutBtn);
  m_pZoomFitBtn = IconButton(m_pAudioPage, "m_pZoomFitBtn", ":/icon/res/Fit.png");
  m_pZoomLayout->addWidget(m_pZoomFitBtn);
  m_pZoomInBtn = IconButton(m_pAudioPage, "m_pZoomInBtn", ":/icon/res/ZoomIn.png");
  m_pZoomLayout->addWidget(m_pZoomInBtn);
  m_pAudioRight->addLayout(m_pZoomLayout);
  m_pWaveformWidget = Widget(new cAudioWaveformWidget(m_pAudioPage), "m_pWaveformWidget");
  m_pWaveformWidget->setMinimumSize(0, 140);
  m_pAudioRight->addWidget(m_pWaveformWidget);
  horizontalLayout = Named(new QHBoxLayout(), "horizontalLayout");
  m_pAudioSeekSlider = Widget(new QSlider(Qt::Horizontal, m_pAudioPage), "m_pAudioSeekSlider");
  m_pAudioSeekSlider->setEnabled(false);
  horizontalLayout->addWidget(m_pAudioSeekSlider);
  m_pAudioTimeLabel = Widget(new QLabel(m_pAudioPage), "m_pAudioTimeLabel");
  horizontalLayout->addWidget(m_pAudioTimeLabel);
  m_pAudioRight->addLayout(horizontalLayout);
  verticalLayout = Named(new QVBoxLayout(), "verticalLayout");
  m_pChannelSelectCombo = Widget(new QComboBox(m_pAudioPage), "m_pChannelSelectCombo");
  m_pChannelSelectCombo->setEnabled(false);
  verticalLayout->addWidget(m_pChannelSelectCombo);
  m_pAudioRight->addLayout(verticalLayout);
  m_pTransportLayout = Named(new QHBoxLayout(), "m_pTransportLayout");
  m_pTransportLayout->addItem(Spacer());
  bnStart = ToolButton(m_pAudioPage, "bnStart", ":/icon/res/XWT_Start.png");
  m_pTransportLayout->addWidget(bnStart);
  m_pAudioPlayBtn = ToolButton(m_pAudioPage, "m_pAudioPlayBtn", ":/icon/res/XWT_Run.png");
  m_pTransportLayout->addWidget(m_pAudioPlayBtn);
  bnLast = ToolButton(m_pAudioPage, "bnLast", ":/icon/res/XWT_ReRun.png");
  m_pTransportLayout->addWidget(bnLast);
  m_pTransportLayout->addItem(Spacer());
  m_pAudioRight->addLayout(m_pTransportLayout);
  m_pAudioParamsLayout = Named(new QHBoxLayout(), "m_pAudioParamsLayout");
  m_pAudioParamsLabel = Widget(new QLabel(m_pAudioPage), "m_pAudioParamsLabel");
  m_pAudioParamsLayout->addWidget(m_pAudioParamsLabel);
  m_pAudioAutoCheck = Widget(new QCheckBox(m_pAudioPage), "m_pAudioAutoCheck");
  m_pAudioAutoCheck->setChecked(true);
  m_pAudioParamsLayout->addWidget(m_pAudioAutoCheck);
  m_pAudioRateSpin = Widget(new QSpinBox(m_pAudioPage), "m_pAudioRateSpin");
  m_pAudioRateSpin->setEnabled(false);
  m_pAudioRateSpin->setRange(1, 384000);
  m_pAudioRateSpin->setValue(48000);
  m_pAudioParamsLayout->addWidget(m_pAudioRateSpin);
  m_pAudioChannelsSpin = Widget(new QSpinBox(m_pAudioPage), "m_pAudioChannelsSpin");
  m_pAudioChannelsSpin->setEnabled(false);
  m_pAudioChannelsSpin->setRange(1, 8);
  m_pAudioChannelsSpin->setValue(1);
  m_pAudioParamsLayout->addWidget(m_pAudioChannelsSpin);
  m_pAudioBitDepthCombo = Widget(new QComboBox(m_pAudioPage), "m_pAudioBitDepthCombo");
  m_pAudioBitDepthCombo->setEnabled(false);
  m_pAudioParamsLayout->addWidget(m_pAudioBitDepthCombo);
  m_pAudioRight->addLayout(m_pAudioParamsLayout);
  m_pAudioSplit->addLayout(m_pAudioRight);
  m_pTabWidget->addTab(m_pAudioPage, QString());

  // Video tab.
  m_pVideoPage = Widget(new QWidget(), "m_pVideoPage");
  m_pVideoSplit = Named(new QHBoxLayout(m_pVideoPage), "m_pVideoSplit");
  m_pVideoListWidget = Widget(new QListWidget(m_pVideoPage), "m_pVideoListWidget");
  m_pVideoSplit->addWidget(m_pVideoListWidget);
  m_pVideoRight = Named(new QVBoxLayout(), "m_pVideoRight");
  m_pPreviewLabel = Widget(new QLabel(m_pVideoPage), "m_pPreviewLabel");
  m_pPreviewLabel->setMinimumSize(320, 240);
  m_pPreviewLabel->setAlignment(Qt::AlignCenter);
  m_pPreviewLabel->setStyleSheet(QString::fromLatin1(kPreviewStyle));
  m_pVideoRight->addWidget(m_pPreviewLabel);
  m_pFrameCountLabel = Widget(new QLabel(m_pVideoPage), "m_pFrameCountLabel");
  m_pFrameCountLabel->setAlignment(Qt::AlignCenter);
  m_pVideoRight->addWidget(m_pFrameCountLabel);
  m_pPlaybackLayout = Named(new QHBoxLayout(), "m_pPlaybackLayout");
  m_pVideoPlayBtn = Widget(new QPushButton(m_pVideoPage), "m_pVideoPlayBtn");
  m_pVideoPlayBtn->setEnabled(false);
  m_pPlaybackLayout->addWidget(m_pVideoPlayBtn);
  m_pFrameSlider = Widget(new QSlider(Qt::Horizontal, m_pVideoPage), "m_pFrameSlider");
  m_pFrameSlider->setEnabled(false);
  m_pPlaybackLayout->addWidget(m_pFrameSlider);
  m_pVideoRight->addLayout(m_pPlaybackLayout);
  m_pRawSizeLayout = Named(new QHBoxLayout(), "m_pRawSizeLayout");
  m_pRawSizeLabel = Widget(new QLabel(m_pVideoPage), "m_pRawSizeLabel");
  m_pRawSizeLayout->addWidget(m_pRawSizeLabel);
  m_pVideoAutoCheck = Widget(new QCheckBox(m_pVideoPage), "m_pVideoAutoCheck");
  m_pVideoAutoCheck->setChecked(true);
  m_pRawSizeLayout->addWidget(m_pVideoAutoCheck);
  m_pWidthSpin = AutoSizeSpin(m_pVideoPage, "m_pWidthSpin");
  m_pRawSizeLayout->addWidget(m_pWidthSpin);
  m_pRawSizeXLabel = Widget(new QLabel(m_pVideoPage), "m_pRawSizeXLabel");
  m_pRawSizeLayout->addWidget(m_pRawSizeXLabel);
  m_pHeightSpin = AutoSizeSpin(m_pVideoPage, "m_pHeightSpin");
  m_pRawSizeLayout->addWidget(m_pHeightSpin);
  m_pVideoRight->addLayout(m_pRawSizeLayout);
  m_pVideoSplit->addLayout(m_pVideoRight);
  m_pTabWidget->addTab(m_pVideoPage, QString());

  // A/V Sync tab.
  m_pSyncPage = Widget(new QWidget(), "m_pSyncPage");
  m_pSyncLayout = Named(new QVBoxLayout(m_pSyncPage), "m_pSyncLayout");
  m_pSyncSelectLayout = Named(new QGridLayout(), "m_pSyncSelectLayout");
  m_pSyncAudioLabel = Widget(new QLabel(m_pSyncPage), "m_pSyncAudioLabel");
  m_pSyncSelectLayout->addWidget(m_pSyncAudioLabel, 0, 0);
  m_pSyncAudioCombo = Widget(new QComboBox(m_pSyncPage), "m_pSyncAudioCombo");
  m_pSyncSelectLayout->addWidget(m_pSyncAudioCombo, 0, 1);
  m_pSyncVideoLabel = Widget(new QLabel(m_pSyncPage), "m_pSyncVideoLabel");
  m_pSyncSelectLayout->addWidget(m_pSyncVideoLabel, 1, 0);
  m_pSyncVideoCombo = Widget(new QComboBox(m_pSyncPage), "m_pSyncVideoCombo");
  m_pSyncSelectLayout->addWidget(m_pSyncVideoCombo, 1, 1);
  m_pSyncSelectLayout->setColumnStretch(1, 1);
  m_pSyncLayout->addLayout(m_pSyncSelectLayout);
  m_pSyncPreviewLabel = Widget(new QLabel(m_pSyncPage), "m_pSyncPreviewLabel");
  QSizePolicy expanding(QSizePolicy::Expanding, QSizePolicy::Expanding);
  expanding.setVerticalStretch(1);
  m_pSyncPreviewLabel->setSizePolicy(expanding);
  m_pSyncPreviewLabel->setMinimumSize(320, 240);
  m_pSyncPreviewLabel->setStyleSheet(QString::fromLatin1(kPreviewStyle));
  m_pSyncPreviewLabel->setAlignment(Qt::AlignCenter);
  m_pSyncLayout->addWidget(m_pSyncPreviewLabel);
  m_pSyncInfoLabel = Widget(new QLabel(m_pSyncPage), "m_pSyncInfoLabel");
  m_pSyncInfoLabel->setAlignment(Qt::AlignCenter);
  m_pSyncLayout->addWidget(m_pSyncInfoLabel);
  m_pSyncPlaybackLayout = Named(new QHBoxLayout(), "m_pSyncPlaybackLayout");
  m_pSyncSeekSlider = Widget(new QSlider(Qt::Horizontal, m_pSyncPage), "m_pSyncSeekSlider");
  m_pSyncSeekSlider->setEnabled(false);
  m_pSyncPlaybackLayout->addWidget(m_pSyncSeekSlider);
  m_pSyncTimeLabel = Widget(new QLabel(m_pSyncPage), "m_pSyncTimeLabel");
  m_pSyncPlaybackLayout->addWidget(m_pSyncTimeLabel);
  m_pSyncLayout->addLayout(m_pSyncPlaybackLayout);
  horizontalLayout_2 = Named(new QHBoxLayout(), "horizontalLayout_2");
  horizontalLayout_2->setContentsMargins(-1, -1, -1, 0);
  horizontalLayout_2->addItem(Spacer());
  bnSyncStart = ToolButton(m_pSyncPage, "bnSyncStart", ":/icon/res/XWT_Start.png");
  horizontalLayout_2->addWidget(bnSyncStart);
  m_pSyncPlayBtn = ToolButton(m_pSyncPage, "m_pSyncPlayBtn", ":/icon/res/XWT_Run.png");
  m_pSyncPlayBtn->setEnabled(false);
  horizontalLayout_2->addWidget(m_pSyncPlayBtn);
  bnSyncLast = ToolButton(m_pSyncPage, "bnSyncLast", ":/icon/res/XWT_ReRun.png");
  horizontalLayout_2->addWidget(bnSyncLast);
  horizontalLayout_2->addItem(Spacer());
  m_pSyncLayout->addLayout(horizontalLayout_2);
  m_pTabWidget->addTab(m_pSyncPage, QString());
  m_pMainLayout->addWidget(m_pTabWidget);

  m_pBtnLayout = Named(new QHBoxLayout(), "m_pBtnLayout");
  m_pBtnLayout->addItem(Spacer());
  m_pExportBtn = IconButton(window, "m_pExportBtn", ":/image/res/XWT_ShowLatest.png");
  m_pExportBtn->setEnabled(false);
  m_pExportBtn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_pBtnLayout->addWidget(m_pExportBtn);
  m_pCloseBtn = IconButton(window, "m_pCloseBtn", ":/icon/res/BtnCancel.png");
  m_pCloseBtn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_pBtnLayout->addWidget(m_pCloseBtn);
  m_pMainLayout->addLayout(m_pBtnLayout);

  RetranslateUi(window);
  m_pTabWidget->setCurrentIndex(2);
}

void EthernetMediaExportForm::RetranslateUi(QDialog* window) {
  auto tr = [](const char* text) { return QCoreApplication::translate("EthernetMediaExportDlg", text); };
  const QString dots = QStringLiteral("...");
  window->setWindowTitle(tr("Ethernet Media Export (AVTP)"));
  m_pInfoLabel->setText(tr("Click \"Analysis\" to scan the capture for AVTP media streams."));
  m_pAnalyzeBtn->setText(tr("Analysis"));
  m_pWaveformLabel->setText(tr("Waveform:"));
  m_pZoomOutBtn->setText(QString());
  m_pZoomFitBtn->setText(QString());
  m_pZoomInBtn->setText(QString());
  m_pAudioTimeLabel->setText(tr("0:00 / 0:00"));
  for (QToolButton* button : {bnStart, m_pAudioPlayBtn, bnLast, bnSyncStart, m_pSyncPlayBtn, bnSyncLast})
    button->setText(dots);
  m_pAudioParamsLabel->setText(tr("Audio params:"));
  m_pAudioAutoCheck->setText(tr("Auto"));
  m_pAudioRateSpin->setSuffix(tr(" Hz"));
  m_pAudioChannelsSpin->setSuffix(tr(" ch"));
  m_pPreviewLabel->setText(tr("(select a stream)"));
  m_pVideoPlayBtn->setText(tr("Play"));
  m_pRawSizeLabel->setText(tr("Video size:"));
  m_pVideoAutoCheck->setText(tr("Auto"));
  m_pWidthSpin->setSpecialValueText(tr("auto"));
  m_pRawSizeXLabel->setText(tr("x"));
  m_pHeightSpin->setSpecialValueText(tr("auto"));
  m_pSyncAudioLabel->setText(tr("Audio:"));
  m_pSyncVideoLabel->setText(tr("Video:"));
  m_pSyncPreviewLabel->setText(tr("(select an audio and/or a video stream)"));
  m_pSyncTimeLabel->setText(tr("0:00 / 0:00"));
  m_pExportBtn->setText(tr("Export Selected..."));
  m_pCloseBtn->setText(tr("Close"));
  m_pTabWidget->setTabText(0, tr("Audio"));
  m_pTabWidget->setTabText(1, tr("Video"));
  m_pTabWidget->setTabText(2, tr("A/V Sync"));
}
