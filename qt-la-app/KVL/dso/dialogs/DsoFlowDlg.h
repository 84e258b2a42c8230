#pragma once

#include <QDialog>
#include <QMap>
#include <QString>
#include <memory>

#include "dso/link/DsoFlow.h"
#include "dso/link/DsoOpenSettings.h"

class IDsoTransport;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

namespace DsoStackV2 {

// The VISA Flow Editor: shows one brand's command flow as three step tables
// (one per phase), edits it, swaps in the built-in sequence, imports and
// exports flow files, and saves every brand touched in this run on OK. The
// same window connects to an instrument and runs one step, one phase or all
// phases against it in the GUI thread, logging what goes each way.
//
// The tables are the working copy. Every read-back redraws them, so a row
// left without a command drops out at once and row n is always step n of
// its phase: a run writes the outcome of step n into row n.
class DsoFlowDlg : public QDialog {
  Q_OBJECT

 public:
  explicit DsoFlowDlg(const DsoOpenSettings& context, QWidget* parent = nullptr);
  ~DsoFlowDlg() override;

  const DsoFlow& CurrentFlow() const { return flow_; }
  const QMap<unsigned, DsoFlow>& UnsavedEdits() const { return edits_; }
  bool IsConnected() const;
  QString SelectedVisaLibrary() const;

 public slots:
  void onBrandChanged(int index);
  void onVisaChanged();
  void onInterfaceChanged();
  void onVariantChanged();
  void onLoadBuiltIn();
  void onConnect();
  void onDisconnect();
  void onAddStep();
  void onRemoveStep();
  void onMoveUp();
  void onMoveDown();
  void onRunStep();
  void onRunPhase();
  void onRunAll();
  void onImport();
  void onExport();
  void onClearLog();
  void onAccept();

 private:
  void buildForm();
  void SetupStepTable(QTableWidget* table);
  static QTableWidgetItem* MakeCheckItem(bool checked, const QString& toolTip);
  QTableWidget* tableOfPhase(int phase) const;
  int currentPhase() const;
  int selectedBrand() const;

  void FillInterfaces(int brand);
  void FillModelLines(int brand);
  void FillVisaRuntimes(int brand);
  void LoadFlowForBrand(int brand);
  void FillTable(int phase);
  void FillTables();
  void ReadTable(int phase);
  void ReadTables();
  void StashEdits();
  void MoveStep(int delta);

  void LogLine(const QString& text);
  void LogNote(const QString& text);
  void LogError(const QString& text);
  void appendLog(const QString& text);

  // Connection and runs.
  void UpdateConnectionState();
  bool BuildConnectSettings(int brand, DsoConnectSettings& settings);
  bool RunStep(const DsoFlowStep& step, int phase, int row);
  bool RunPhase(int phase, int& skipped);
  void SetResult(int phase, int row, bool success, const QString& text);
  void MarkSkipped(int phase, int row);
  void setResultCell(int phase, int row, const QColor& colour, const QString& text);

  QMap<unsigned, DsoFlow> edits_;
  DsoOpenSettings context_;
  DsoFlow flow_;
  std::unique_ptr<IDsoTransport> transport_;
  bool filling_ = false;
  unsigned shownBrand_;

  QComboBox* cbBrand_;
  QLabel* lbVariantCaption_;
  QComboBox* cbVariant_;
  QPushButton* bnLoadBuiltIn_;
  QLabel* lbConnection_;
  QPushButton* bnConnect_;
  QPushButton* bnDisconnect_;
  QComboBox* cbInterface_;
  QLineEdit* edAddress_;
  QComboBox* cbVisa_;
  QTabWidget* tabPhases_;
  QTableWidget* twInit_;
  QTableWidget* twWait_;
  QTableWidget* twRead_;
  QPushButton* bnAdd_;
  QPushButton* bnRemove_;
  QPushButton* bnUp_;
  QPushButton* bnDown_;
  QPushButton* bnRunStep_;
  QPushButton* bnRunPhase_;
  QPushButton* bnRunAll_;
  QPushButton* bnLogClear_;
  QPlainTextEdit* teLog_;
  QPushButton* bnImport_;
  QPushButton* bnExport_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

}  // namespace DsoStackV2
