#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>

#include "TempDir.h"
#include "dso/dialogs/tests/DsoFlowDlgTestBench.h"
#include "dso/link/DsoBuiltInFlows.h"
#include "dso/link/DsoFlowFile.h"
#include "dso/link/DsoFlowStore.h"
#include "dso/link/DsoStackStore.h"

namespace {

class DsoFlowDlgTest : public DsoFlowDlgTestBench {
 protected:
  static QStringList builtInCommands(int brand, int phase) {
    const DsoFlow flow = BuiltInFlow(brand);
    QStringList texts;
    for (const DsoFlowStep& s : flow.Phase(phase)) texts << s.command;
    return texts;
  }
  static DsoFlow stored(int brand) {
    DsoFlow flow;
    QString error;
    EXPECT_TRUE(LoadStoredFlow(brand, flow, error)) << brand << " " << error.toStdString();
    return flow;
  }
};

TEST_F(DsoFlowDlgTest, OpensOnTheContextBrandWithTheBuiltInFlowWhenNothingIsStored) {
  // The maker's own brand is not offered: the first listed brand is shown.
  for (const int brand : {8, 3, 1}) {
    Dlg dialog(context(brand));
    const QString shown = brand == 3 ? "GwInstek" : "Tektronix";
    EXPECT_EQ(child<QComboBox>(dialog, "cbBrand")->currentText(), shown) << brand;
    const int code = brand == 3 ? 3 : 8;
    for (int phase = 0; phase < 3; ++phase)
      EXPECT_EQ(commands(table(dialog, phase)), builtInCommands(code, phase)) << brand << " " << phase;
    EXPECT_TRUE(logHas(dialog, "--   No saved sequence yet, using the built-in one."));
    EXPECT_EQ(
        logLines(dialog).last(),
        "--   Ready. Edit the sequence, connect, then run a step or a phase. OK saves the sequence, Cancel "
        "closes without saving.");
  }
  Dlg dialog(context(8));
  auto* brands = child<QComboBox>(dialog, "cbBrand");
  QStringList names;
  for (int i = 0; i < brands->count(); ++i) names << brands->itemText(i);
  EXPECT_EQ(names, QStringList({"Tektronix", "Agilent", "Keysight", "LeCroy", "HAMEG", "Rohde & Schwarz",
                                "GwInstek"}));
  EXPECT_TRUE(child<QLabel>(dialog, "lbConnection")->text().contains("not connected"));
  EXPECT_TRUE(child<QPushButton>(dialog, "bnConnect")->isEnabled());
  for (const char* name : {"bnDisconnect", "bnRunStep", "bnRunPhase", "bnRunAll"})
    EXPECT_FALSE(child<QPushButton>(dialog, name)->isEnabled()) << name;
  const QString stamp = child<QPlainTextEdit>(dialog, "teLog")->toPlainText().left(14);
  EXPECT_TRUE(QRegExp("\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  ").exactMatch(stamp)) << stamp.toStdString();
}

TEST_F(DsoFlowDlgTest, EachBrandKeepsItsUnsavedEditsAndOkSavesAllUnderTheirOwnCodes) {
  Dlg dialog(context(8));
  QTableWidget* init = table(dialog, 0);
  const int builtIn = init->rowCount();
  ASSERT_GT(builtIn, 2);
  setCell(init, 1, 1, "My label");
  setCell(init, 2, 2, "HEADER ON");
  // A new row left without a command.
  init->setCurrentCell(0, 2);
  click(dialog, "bnAdd");
  EXPECT_EQ(init->rowCount(), builtIn + 1);
  EXPECT_EQ(init->currentRow(), 1);
  EXPECT_EQ(cell(init, 1, 4), "100");
  EXPECT_EQ(init->item(1, 0)->checkState(), Qt::Checked);

  selectBrand(dialog, "Keysight");
  EXPECT_TRUE(logHas(dialog, "--   Brand is now Keysight."));
  EXPECT_EQ(commands(table(dialog, 0)), builtInCommands(5, 0));
  selectBrand(dialog, "Tektronix");
  EXPECT_EQ(logLines(dialog).mid(logLines(dialog).size() - 2, 1),
            QStringList("--   Using the unsaved edits made here for this brand."));
  ASSERT_EQ(init->rowCount(), builtIn);
  EXPECT_EQ(cell(init, 1, 1), "My label");
  EXPECT_EQ(cell(init, 2, 2), "HEADER ON");

  click(dialog, "okButton");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const DsoFlow tek = stored(8);
  EXPECT_EQ(tek.brand, 8);
  ASSERT_EQ(tek.Phase(0).size(), builtIn);
  EXPECT_EQ(tek.Phase(0)[1].label, "My label");
  EXPECT_EQ(tek.Phase(0)[2].command, "HEADER ON");
  EXPECT_EQ(stored(5).brand, 5);
  EXPECT_FALSE(StoredFlowExists(2));
  EXPECT_TRUE(logHas(dialog, "Saved: " + FlowFilePath(5)));
  EXPECT_TRUE(logHas(dialog, "Saved: " + FlowFilePath(8)));
}

TEST_F(DsoFlowDlgTest, CancelSavesNothing) {
  Dlg dialog(context(8));
  selectBrand(dialog, "Keysight");
  click(dialog, "cancelButton");
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(StoredFlowExists(8));
  EXPECT_FALSE(StoredFlowExists(5));
}

TEST_F(DsoFlowDlgTest, DelayCellsReadBackAsNonNegativeNumbersOrZero) {
  struct Case {
    const char* text;
    int delay;
  };
  const Case cases[] = {{"250", 250}, {"0", 0}, {"abc", 0}, {"-5", 0}, {"12x", 0}, {"", 0}};
  storeFlow(8, {{step("FIRST")}});
  Dlg dialog(context(8));
  QTableWidget* init = table(dialog, 0);
  init->setCurrentCell(0, 2);
  for (const Case& c : cases) {
    click(dialog, "bnAdd");
    setCell(init, init->currentRow(), 2, "CMD");
    setCell(init, init->currentRow(), 4, c.text);
  }
  click(dialog, "okButton");
  const DsoFlow flow = stored(8);
  ASSERT_EQ(flow.Phase(0).size(), int(std::size(cases)) + 1);
  for (int i = 0; i < int(std::size(cases)); ++i) {
    EXPECT_EQ(flow.Phase(0)[i + 1].delayMs, cases[i].delay) << cases[i].text;
    EXPECT_EQ(cell(init, i + 1, 4), QString::number(cases[i].delay)) << "the table shows what was read";
  }
}

TEST_F(DsoFlowDlgTest, MovesStepsOnlyWithinTheTable) {
  storeFlow(8, {{step("A"), step("B"), step("C")}, {step("W")}});
  Dlg dialog(context(8));
  QTableWidget* init = table(dialog, 0);
  init->setCurrentCell(0, 1);
  click(dialog, "bnUp");
  EXPECT_EQ(commands(init), QStringList({"A", "B", "C"}));
  init->setCurrentCell(2, 1);
  click(dialog, "bnDown");
  EXPECT_EQ(commands(init), QStringList({"A", "B", "C"}));
  EXPECT_EQ(init->currentRow(), 2);
  click(dialog, "bnUp");
  EXPECT_EQ(commands(init), QStringList({"A", "C", "B"}));
  EXPECT_EQ(init->currentRow(), 1);
  EXPECT_EQ(init->currentColumn(), 2);
  // A row without a command above drops out; the step on the current row moves.
  init->setCurrentCell(0, 2);
  click(dialog, "bnAdd");
  init->setCurrentCell(3, 2);
  click(dialog, "bnUp");
  EXPECT_EQ(commands(init), QStringList({"A", "B", "C"}));
  EXPECT_EQ(init->currentRow(), 1);
  // The second tab moves its own table.
  child<QTabWidget>(dialog, "tabPhases")->setCurrentIndex(1);
  table(dialog, 1)->setCurrentCell(0, 2);
  click(dialog, "bnDown");
  EXPECT_EQ(commands(table(dialog, 1)), QStringList({"W"}));
  // Remove takes the current row of the current tab.
  child<QTabWidget>(dialog, "tabPhases")->setCurrentIndex(0);
  init->setCurrentCell(0, 2);
  click(dialog, "bnRemove");
  EXPECT_EQ(commands(init), QStringList({"B", "C"}));
}

TEST_F(DsoFlowDlgTest, LoadBuiltInAsksFirst) {
  storeFlow(8, {{step("A")}});
  Dlg dialog(context(8));
  EXPECT_TRUE(logHas(dialog, "--   Loaded the last saved sequence: " + FlowFilePath(8)));
  AnswerNextBox(QMessageBox::No);
  click(dialog, "bnLoadBuiltIn");
  EXPECT_EQ(boxTitle, "Load Built-in");
  EXPECT_EQ(boxText, "Replace the whole flow with the built-in sequence?");
  EXPECT_EQ(commands(table(dialog, 0)), QStringList("A"));
  EXPECT_TRUE(dialog.UnsavedEdits().isEmpty());

  AnswerNextBox(QMessageBox::Yes);
  click(dialog, "bnLoadBuiltIn");
  EXPECT_EQ(commands(table(dialog, 0)), builtInCommands(8, 0));
  EXPECT_TRUE(logHas(dialog, "--   Built-in sequence loaded."));
  ASSERT_TRUE(dialog.UnsavedEdits().contains(8));
  EXPECT_EQ(dialog.UnsavedEdits()[8].Phase(0).size(), builtInCommands(8, 0).size());
}

TEST_F(DsoFlowDlgTest, InterfacesFollowTheBrandAndTheAddressOnlyServesTcpIp) {
  struct Case {
    const char* brand;
    QStringList interfaces;
  };
  const Case cases[] = {
      {"GwInstek", {"COM port"}}, {"Tektronix", {"USB", "TCP/IP"}}, {"Rohde & Schwarz", {"USB", "TCP/IP"}}};
  Dlg dialog(context(6, 2, {10, 0, 0, 7}));
  auto* interfaces = child<QComboBox>(dialog, "cbInterface");
  auto* address = child<QLineEdit>(dialog, "edAddress");
  EXPECT_EQ(interfaces->currentText(), "TCP/IP");
  EXPECT_EQ(address->text(), "10.0.0.7");
  EXPECT_TRUE(address->isEnabled());
  for (const Case& c : cases) {
    selectBrand(dialog, c.brand);
    QStringList texts;
    for (int i = 0; i < interfaces->count(); ++i) texts << interfaces->itemText(i);
    EXPECT_EQ(texts, c.interfaces) << c.brand;
    EXPECT_EQ(address->isEnabled(), interfaces->currentData().toInt() == 2) << c.brand;
    EXPECT_EQ(address->text(), "10.0.0.7") << "a typed address stays";
  }
  interfaces->setCurrentIndex(interfaces->findText("USB"));
  EXPECT_FALSE(address->isEnabled());
  interfaces->setCurrentIndex(interfaces->findText("TCP/IP"));
  EXPECT_TRUE(address->isEnabled());
}

TEST_F(DsoFlowDlgTest, ModelLineAndVisaChoicesAreStoredAtOnce) {
  StoreVisaLibrary(8, "visa32.dll");
  Dlg dialog(context(8));
  auto* visa = child<QComboBox>(dialog, "cbVisa");
  EXPECT_EQ(dialog.SelectedVisaLibrary().toLower(), "visa32.dll");
  visa->setCurrentIndex(0);
  EXPECT_EQ(visa->currentText(), "Automatic (brand default)");
  EXPECT_TRUE(StoredVisaLibrary(8).isEmpty());
  EXPECT_EQ(logLines(dialog).last(), "--   VISA runtime: automatic (brand default).");
  visa->setEditText("myvisa.so");
  emit visa->lineEdit()->editingFinished();
  EXPECT_EQ(StoredVisaLibrary(8), "myvisa.so");
  EXPECT_EQ(logLines(dialog).last(), "--   VISA runtime: myvisa.so");

  // GW Instek has no model lines; Keysight's are stored and switch steps.
  selectBrand(dialog, "GwInstek");
  EXPECT_FALSE(child<QComboBox>(dialog, "cbVariant")->isVisibleTo(&dialog));
  selectBrand(dialog, "Keysight");
  auto* variant = child<QComboBox>(dialog, "cbVariant");
  EXPECT_TRUE(variant->isVisibleTo(&dialog));
  EXPECT_EQ(variant->currentData().toInt(), 0);
  variant->setCurrentIndex(variant->findData(2));
  EXPECT_EQ(StoredVariant(5), 2);
  EXPECT_EQ(logLines(dialog).last(), "--   Model line: " + VariantLabel(2));
  DsoFlow expected = BuiltInFlow(5);
  ApplyVariant(expected, 2);
  ASSERT_TRUE(dialog.UnsavedEdits().contains(5));
  const DsoFlow& edited = dialog.UnsavedEdits()[5];
  for (int phase = 0; phase < 3; ++phase) {
    ASSERT_EQ(edited.Phase(phase).size(), expected.Phase(phase).size());
    for (int i = 0; i < expected.Phase(phase).size(); ++i)
      EXPECT_EQ(table(dialog, phase)->item(i, 0)->checkState() == Qt::Checked,
                expected.Phase(phase)[i].enabled)
          << phase << " " << i;
  }
}

TEST_F(DsoFlowDlgTest, AnUnusableStoredFlowFallsBackToTheBuiltInOne) {
  QDir().mkpath(FlowFolder());
  QFile file(FlowFilePath(8));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{ not json");
  file.close();
  QString error;
  DsoFlow unused;
  ASSERT_FALSE(LoadStoredFlow(8, unused, error));
  Dlg dialog(context(8));
  EXPECT_TRUE(
      logHas(dialog, QString("**   Stored sequence unusable (%1), using the built-in one.").arg(error)));
  EXPECT_EQ(commands(table(dialog, 0)), builtInCommands(8, 0));
  click(dialog, "okButton");
  EXPECT_EQ(stored(8).Phase(0).size(), builtInCommands(8, 0).size());
}

TEST_F(DsoFlowDlgTest, ImportKeepsTheFlowsOwnBrandEvenWhenItIsNotListed) {
  TempDir files;
  DsoFlow own;
  own.brand = 1;
  own.Phase(2) << step("OWN:READ?", true);
  QString error;
  const QString path = files.file("own.json");
  ASSERT_TRUE(WriteFlowFile(own, path, error));
  Dlg dialog(context(8));
  PickFileInNextDialog(path);
  click(dialog, "bnImport");
  EXPECT_EQ(fileDialogTitle, "Import VISA Flow");
  EXPECT_EQ(fileDialogFolder, QDir(GetWorkingDirectory()).absolutePath());
  EXPECT_EQ(child<QComboBox>(dialog, "cbBrand")->currentText(), "Tektronix");
  EXPECT_EQ(commands(table(dialog, 2)), QStringList("OWN:READ?"));
  EXPECT_TRUE(logHas(dialog, "Imported: " + path));
  ASSERT_TRUE(dialog.UnsavedEdits().contains(1));
  EXPECT_FALSE(dialog.UnsavedEdits().contains(8));
  click(dialog, "okButton");
  EXPECT_EQ(stored(1).Phase(2).size(), 1);
  EXPECT_EQ(stored(1).brand, 1);
  EXPECT_FALSE(StoredFlowExists(8));

  // A listed brand is selected, without the steps of a brand change.
  DsoFlow keysight;
  keysight.brand = 5;
  keysight.Phase(0) << step(":K?", true);
  ASSERT_TRUE(WriteFlowFile(keysight, path, error));
  Dlg second(context(8));
  PickFileInNextDialog(path);
  click(second, "bnImport");
  EXPECT_EQ(child<QComboBox>(second, "cbBrand")->currentText(), "Keysight");
  EXPECT_FALSE(logHas(second, "--   Brand is now Keysight."));
  EXPECT_EQ(commands(table(second, 0)), QStringList(":K?"));
  EXPECT_FALSE(second.UnsavedEdits().contains(8));

  // A broken file changes nothing.
  QFile broken(path);
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
  broken.write("[1, 2");
  broken.close();
  PickFileInNextDialog(path, true);
  click(second, "bnImport");
  EXPECT_EQ(boxTitle, "Import VISA Flow");
  EXPECT_TRUE(logLines(second).last().startsWith("**   Import failed: "));
  EXPECT_EQ(logLines(second).last(), "**   Import failed: " + boxText);
  EXPECT_EQ(commands(table(second, 0)), QStringList(":K?"));
}

TEST_F(DsoFlowDlgTest, ExportWritesTheShownFlowAndRefusesAnEmptyOne) {
  TempDir files;
  Dlg dialog(context(3));
  const QString path = files.file("gw.json");
  PickFileInNextDialog(path);
  click(dialog, "bnExport");
  EXPECT_EQ(fileDialogTitle, "Export VISA Flow");
  // The proposal carries the time of day.
  EXPECT_EQ(QFileInfo(fileDialogProposal).fileName().left(17), FlowExportFileName(3).left(17));
  EXPECT_EQ(QFileInfo(fileDialogProposal).absolutePath(), QDir(GetWorkingDirectory()).absolutePath());
  EXPECT_TRUE(logHas(dialog, "Exported: " + path)) << logLines(dialog).join("\n").toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_FALSE(bytes.contains('\r')) << "lines end in LF";
  DsoFlow back;
  QString error;
  ASSERT_TRUE(ReadFlowFile(back, path, error)) << error.toStdString();
  EXPECT_EQ(back.brand, 3);
  const DsoFlow builtIn = BuiltInFlow(3);
  ASSERT_EQ(back.Phase(0).size(), builtIn.Phase(0).size());
  bool crlf = false;
  for (int i = 0; i < builtIn.Phase(0).size(); ++i) {
    EXPECT_EQ(back.Phase(0)[i].command, builtIn.Phase(0)[i].command);
    crlf = crlf || back.Phase(0)[i].command.endsWith("\r\n");
  }
  EXPECT_TRUE(crlf) << "GW Instek's commands keep their CR LF";
  EXPECT_TRUE(dialog.UnsavedEdits().isEmpty()) << "export stashes nothing";

  for (int phase = 0; phase < 3; ++phase)
    for (int row = 0; row < table(dialog, phase)->rowCount(); ++row)
      setCell(table(dialog, phase), row, 2, "");
  const QString second = files.file("empty.json");
  AnswerNextBox(QMessageBox::Ok);
  click(dialog, "bnExport");
  EXPECT_EQ(boxTitle, "Export VISA Flow");
  EXPECT_EQ(boxText, "The flow is empty, nothing to export.");
  EXPECT_FALSE(QFile::exists(second));
  for (int phase = 0; phase < 3; ++phase) EXPECT_EQ(table(dialog, phase)->rowCount(), 0);
}

TEST_F(DsoFlowDlgTest, ASaveFailingAtOkKeepsTheDialogOpenAndEarlierBrandsSaved) {
  Dlg dialog(context(8));
  selectBrand(dialog, "Keysight");
  selectBrand(dialog, "Tektronix");
  // Tektronix's file cannot be written: a folder stands in its place.
  ASSERT_TRUE(QDir().mkpath(FlowFilePath(8)));
  dialog.show();
  AnswerNextBox(QMessageBox::Ok);
  click(dialog, "okButton");
  EXPECT_EQ(boxTitle, "VISA Flow Editor");
  EXPECT_TRUE(boxText.startsWith("Could not save the sequence for this brand:\n")) << boxText.toStdString();
  EXPECT_GT(boxText.size(), QString("Could not save the sequence for this brand:\n").size());
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(logLines(dialog).last().startsWith("**   Could not save the sequence: "));
  EXPECT_EQ(stored(5).brand, 5);

  // With the way cleared the next OK saves and closes.
  ASSERT_TRUE(QDir(FlowFilePath(8)).removeRecursively());
  click(dialog, "okButton");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(stored(8).brand, 8);
}

TEST_F(DsoFlowDlgTest, ClearLogEmptiesThePane) {
  Dlg dialog(context(8));
  click(dialog, "bnLogClear");
  EXPECT_TRUE(child<QPlainTextEdit>(dialog, "teLog")->toPlainText().isEmpty());
}

}  // namespace
