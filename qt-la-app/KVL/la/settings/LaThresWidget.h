#pragma once
// "Threshold Settings": one slider per probe tip (four tips per pod), quick
// presets, the Schmitt option and individual tip thresholds. Writes the
// caller's threshold table and its two flags only on OK.
#include <QDialog>
#include <QList>

#include "la/settings/LaThresholdTable.h"
#include "la/settings/PodThresholdRange.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QSlider;
class QToolButton;

class LaThresWidget : public QDialog {
  Q_OBJECT
 public:
  LaThresWidget(int podCount, const QString captions[4], bool byTip, bool schmitt,
                LaThresholdTable* thresholds, const QList<PodThresholdRange>& ranges, QWidget* parent);

  bool schmitt() const { return m_schmitt; }
  bool byTip() const { return m_byTip; }
  QSlider* slider(int pod, int tip) const { return m_sliders[pod][tip]; }
  QProgressBar* valueBar(int pod, int tip) const { return m_bars[pod][tip]; }
  QString picturePath() const { return m_picturePath; }
  static QString TipPrefix(int pod, int tip);

 public slots:
  void on_pbOK_clicked();
  void on_pbCancel_clicked();
  void on_cbQuickSetup_currentIndexChanged(int index);
  void on_ThresholdChanged(int);
  void on_ckSchmitt_clicked();
  void on_tbThresBtnA_clicked();
  void on_tbThresBtnB_clicked();
  void on_tbThresBtnC_clicked();
  void on_tbThresBtnD_clicked();
  void on_ckSetThresByTip_clicked();

 private:
  void BuildForm();
  void CollectTipWidgets();
  void UpdateTipVisibility();
  void UpdatePicture();
  void OpenManualEntry(int pod);
  bool TipsShownSeparately(int pod) const;
  int Step(int pod) const;

  LaThresholdTable* m_thresholds;
  int m_podCount;
  bool m_schmitt;
  bool m_byTip;
  QList<PodThresholdRange> m_ranges;
  QSlider* m_sliders[4][4] = {};
  QProgressBar* m_bars[4][4] = {};
  QLabel* m_names[4] = {};
  QToolButton* m_manualButtons[4] = {};
  QLabel* m_lbPicture = nullptr;
  QCheckBox* m_ckSchmitt = nullptr;
  QCheckBox* m_ckSetThresByTip = nullptr;
  QComboBox* m_cbQuickSetup = nullptr;
  QString m_picturePath;
};
