#include "dso/dialogs/cStackConnectReportDlg.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTableView>
#include <cstring>
#include <vector>

#include "ModalDriver.h"
#include "VisaLayer.h"
#include "dso/dialogs/VisaStatusNames.h"

namespace {

DsoConnectReportEntry entry(int32_t status, bool fromSearch, const char* resource,
                            const char* identity = "") {
  DsoConnectReportEntry e;
  std::memset(&e, 0, sizeof(e));
  e.status = status;
  e.fromSearch = fromSearch ? 1 : 0;
  std::strncpy(e.resource, resource, sizeof(e.resource) - 1);
  std::strncpy(e.identity, identity, sizeof(e.identity) - 1);
  return e;
}

QStringList rowTexts(const QStandardItemModel* model, int row) {
  QStringList texts;
  for (int column = 0; column < 3; ++column) texts << model->item(row, column)->text();
  return texts;
}

TEST(cStackConnectReportDlgTest, EachEntryShowsTheCallsUpToItsStatus) {
  const char* tek = "USB0::0x0699::0x0522::C012345::INSTR";
  const std::vector<DsoConnectReportEntry> entries = {
      entry(VI_ERROR_RSRC_NFOUND, true, ""),
      entry(-1, false, "TCPIP::10.0.0.7::inst0::INSTR", "LECROY,WS3024"),
      entry(-1, true, tek, "LECROY,WS3024"),
      entry(static_cast<int32_t>(0xBFFF1234u), false, "TCPIP::10.0.0.8::inst0::INSTR"),
      entry(VI_ERROR_TMO, true, tek),
      entry(0, true, tek, "TEKTRONIX,MSO54"),
      entry(0, false, "TCPIP::10.0.0.9::inst0::INSTR", "TEKTRONIX,MSO44"),
  };
  cStackConnectReportDlg dialog(entries.data(), static_cast<int>(entries.size()));
  const QStandardItemModel* model = dialog.model();
  const QList<QStringList> expected = {
      {"viFindRsrc", "USB?*INSTR\n", "VI_ERROR_RSRC_NFOUND"},
      {"viOpen", "TCPIP::10.0.0.7::inst0::INSTR", "NOT_SUPPORTED_DEVICE"},
      {"viFindRsrc", "USB?*INSTR\n", "NOT_SUPPORTED_DEVICE (LECROY,WS3024)"},
      {"viOpen", "TCPIP::10.0.0.8::inst0::INSTR", "bfff1234"},
      {"viFindRsrc", "USB?*INSTR\n", "VI_ERROR_TMO"},
      {"viFindRsrc", "USB?*INSTR\n", tek},
      {"viOpen", tek, "VI_SUCCESS"},
      {"viWrite", "*idn?\n", "VI_SUCCESS"},
      {"viRead", "", "TEKTRONIX,MSO54"},
      {"viOpen", "TCPIP::10.0.0.9::inst0::INSTR", "VI_SUCCESS"},
      {"viWrite", "*idn?\n", "VI_SUCCESS"},
      {"viRead", "", "TEKTRONIX,MSO44"},
  };
  ASSERT_EQ(model->rowCount(), expected.size());
  for (int row = 0; row < expected.size(); ++row)
    EXPECT_EQ(rowTexts(model, row), expected[row]) << "row " << row;
  // The identity of the last successful entry is the row in view.
  const QModelIndexList selected = dialog.tableView()->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0].row(), 11);
}

TEST(cStackConnectReportDlgTest, AnEmptyReportHasOnlyItsHeadersAndTheFormsLayout) {
  cStackConnectReportDlg dialog(nullptr, 0);
  EXPECT_EQ(dialog.model()->rowCount(), 0);
  ASSERT_EQ(dialog.model()->columnCount(), 3);
  EXPECT_EQ(dialog.model()->horizontalHeaderItem(0)->text(), "VISA Function Call");
  EXPECT_EQ(dialog.model()->horizontalHeaderItem(1)->text(), "Command");
  EXPECT_EQ(dialog.model()->horizontalHeaderItem(2)->text(), "Return");
  EXPECT_EQ(dialog.objectName(), "cStackConnectReportDlg");
  EXPECT_EQ(dialog.size(), QSize(701, 322));
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
  EXPECT_EQ(dialog.tableView()->columnWidth(0), 201);
  EXPECT_EQ(dialog.tableView()->columnWidth(2), 268);
}

TEST(cStackConnectReportDlgTest, TheDriversViewerShowsTheReportModallyUnderItsTitle) {
  const DsoConnectReportEntry one = entry(VI_ERROR_RSRC_NFOUND, true, "");
  QString title;
  int rows = -1;
  WhenModalShown([&](QWidget* modal) {
    title = modal->windowTitle();
    rows = static_cast<cStackConnectReportDlg*>(modal)->model()->rowCount();
    modal->close();
  });
  cStackConnectReportDlg::Show(&one, 1);
  EXPECT_EQ(title, "DSO Stack Connection Information");
  EXPECT_EQ(rows, 1);
}

TEST(cStackConnectReportDlgTest, StatusNamesCoverTheVisaCodesAndOurOwn) {
  int rows = 0;
  for (const VisaStatusName* row = VisaStatusNames(); row->status != -2; ++row) ++rows;
  EXPECT_EQ(rows, 101);
  struct Case {
    int32_t status;
    const char* text;
  };
  const Case cases[] = {
      {0, "VI_SUCCESS"},
      {0x3FFF0006, "VI_SUCCESS_MAX_CNT"},
      {static_cast<int32_t>(0xBFFF0000u), "VI_ERROR_SYSTEM_ERROR"},
      {static_cast<int32_t>(0xBFFF0011u), "VI_ERROR_RSRC_NFOUND"},
      {static_cast<int32_t>(0xBFFF00A8u), "VI_ERROR_NPERMISSION"},
      {-1, "NOT_SUPPORTED_DEVICE"},
      {-2, "fffffffe"},
      {-7, "fffffff9"},
  };
  for (const Case& c : cases) EXPECT_EQ(VisaStatusText(c.status), c.text);
}

}  // namespace
