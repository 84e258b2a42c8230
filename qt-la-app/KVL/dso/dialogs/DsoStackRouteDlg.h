#pragma once

#include <QDialog>
#include <QString>

#include "dso/link/DsoOpenSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace DsoStackV2 {

// Chooses how oscilloscopes are driven: the dedicated per-brand drivers or
// the generic stack (taking effect on OK), and for the configured brand the
// model line and the VISA runtime (stored at once); switches, clears and
// exports the command log and opens the activity monitor. Never talks to
// an instrument itself.
class DsoStackRouteDlg : public QDialog {
  Q_OBJECT

 public:
  explicit DsoStackRouteDlg(QWidget* parent = nullptr);

  void SetContext(const DsoOpenSettings& context);
  bool RouteChanged() const { return routeChanged_; }
  QString SelectedVisaLibrary() const;

 public slots:
  void onAccept();
  void onSelectionChanged();
  void onLogEnabledToggled(bool on);
  void onActivityMonitor();
  void onFlowEditor();
  void onVisaChanged();
  void onVariantChanged();
  void onLogExport();
  void onLogClear();

 private:
  void fillModelLines();
  void fillVisaRuntimes();
  void updateLogCount();

  bool routeAtOpen_;
  bool routeChanged_ = false;
  bool forced_;
  DsoOpenSettings context_;
  bool fillingVariant_ = false;
  bool fillingVisa_ = false;

  QRadioButton* rdLegacy_;
  QRadioButton* rdV2_;
  QLabel* lbVariantCaption_;
  QComboBox* cbVariant_;
  QLabel* lbVisaCaption_;
  QComboBox* cbVisa_;
  QPushButton* bnFlowEditor_;
  QPushButton* bnActivity_;
  QCheckBox* ckLogEnabled_;
  QLabel* lbLogCount_;
  QPushButton* bnLogClear_;
  QPushButton* bnLogExport_;
  QLabel* lbNote_;
};

}  // namespace DsoStackV2
