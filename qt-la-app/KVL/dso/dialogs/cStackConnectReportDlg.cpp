#include "dso/dialogs/cStackConnectReportDlg.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <cstring>

#include "dso/dialogs/VisaStatusNames.h"

namespace {

QString text(const char* field, size_t size) {
  return QString::fromLatin1(field, static_cast<int>(strnlen(field, size)));
}

}  // namespace

cStackConnectReportDlg::cStackConnectReportDlg(const DsoConnectReportEntry* entries, int count,
                                               QWidget* parent)
    : QDialog(parent) {
  setObjectName("cStackConnectReportDlg");
  resize(701, 322);
  QFont font("Arial", 9);
  font.setWeight(QFont::Normal);
  setFont(font);
  setStyleSheet("* { font-family: Arial; }");
  setWindowTitle("Dialog");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  verticalLayout_ = new QVBoxLayout(this);
  verticalLayout_->setObjectName("verticalLayout");
  tableView_ = new QTableView(this);
  tableView_->setObjectName("tableView");
  verticalLayout_->addWidget(tableView_);

  model_ = new QStandardItemModel(0, 3, this);
  model_->setHorizontalHeaderLabels({"VISA Function Call", "Command", "Return"});
  tableView_->setModel(model_);
  const int w = width() - 30;
  tableView_->setColumnWidth(0, static_cast<int>(0.3 * w));
  tableView_->setColumnWidth(1, static_cast<int>(0.3 * w));
  tableView_->setColumnWidth(2, static_cast<int>(0.4 * w));
  fill(entries, count);
}

cStackConnectReportDlg::~cStackConnectReportDlg() = default;

void cStackConnectReportDlg::fill(const DsoConnectReportEntry* entries, int count) {
  if (!entries) return;
  auto addRow = [this](const QString& call, const QString& command, const QString& result) {
    model_->appendRow({new QStandardItem(call), new QStandardItem(command), new QStandardItem(result)});
    return model_->rowCount() - 1;
  };
  for (int i = 0; i < count; ++i) {
    const DsoConnectReportEntry& entry = entries[i];
    const int32_t s = entry.status;
    const QString resource = text(entry.resource, sizeof(entry.resource));
    const QString identity = text(entry.identity, sizeof(entry.identity));
    if (entry.fromSearch) {
      if (s < 0) {
        QString result = VisaStatusText(s);
        if (s == -1) result += " (" + identity + ")";
        addRow("viFindRsrc", "USB?*INSTR\n", result);
        continue;
      }
      addRow("viFindRsrc", "USB?*INSTR\n", resource);
    }
    if (s < 0) {
      addRow("viOpen", resource, VisaStatusText(s));
      continue;
    }
    addRow("viOpen", resource, "VI_SUCCESS");
    addRow("viWrite", "*idn?\n", "VI_SUCCESS");
    const int row = addRow("viRead", QString(), identity);
    tableView_->selectRow(row);
  }
}

void cStackConnectReportDlg::Show(const DsoConnectReportEntry* entries, int count) {
  cStackConnectReportDlg dialog(entries, count);
  dialog.setWindowTitle("DSO Stack Connection Information");
  dialog.exec();
}
