// The sample and saved-trigger lists of the state-machine trigger editor.
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include "core/WorkDirectories.h"
#include "trigger/record/ClauseSampleFile.h"
#include "trigger/record/ClauseUserFile.h"
#include "trigger/statemachine/ClauseSettingDlg.h"
#include "trigger/statemachine/MyToolButton.h"
#include "widgets/ZqInputDialog.h"

QString ClauseSettingDlg::UserFilePath() const {
  return GetWorkingDirectory() + QLatin1String(ClauseUserFile::kFileName);
}

void ClauseSettingDlg::LoadSamples() {
  QFile f(QStringLiteral(":/Binary/res/Binary/PClause.bin"));
  if (!f.open(QIODevice::ReadOnly)) return;
  for (const auto& s : ClauseSampleFile::Parse(f.readAll())) {
    const QString name = QString::fromLatin1(s.name);
    const QString image = s.image.isEmpty() ? QStringLiteral("Edge") : QString::fromLatin1(s.image);
    auto* item = new QListWidgetItem(QIcon(QStringLiteral(":/image/res/PClause/PC_Title.png")),
                                     tr(s.name.constData()));
    item->setToolTip(QStringLiteral("<b>[%1]</b><br><img src=':/image/res/PClause/%2.png'><br>%3")
                         .arg(name, image, QString::fromLatin1(s.description)));
    lwSample->addItem(item);
    sampleData << s.data;
  }
}

void ClauseSettingDlg::LoadUserSettings() {
  userDescriptions.clear();
  userData.clear();
  for (const auto& e : ClauseUserFile::Read(UserFilePath())) {
    userDescriptions << QString::fromUtf8(e.description);
    userData << e.data;
  }
  RebuildUserTable();
}

void ClauseSettingDlg::RebuildUserTable() {
  userModel->setRowCount(userDescriptions.size());
  const char* icons[3] = {":/icon/res/XWT_Open.png", ":/icon/res/XWT_BN_ADV.png",
                          ":/icon/res/XWT_BTN_CANCEL.png"};
  for (int r = 0; r < userDescriptions.size(); ++r) {
    userModel->setItem(r, 0, new QStandardItem(userDescriptions[r]));
    for (int k = 1; k <= 3; ++k) {
      auto* b = new MyToolButton(QString::fromLatin1(icons[k - 1]), r, k);
      b->setObjectName(QStringLiteral("userButton%1_%2").arg(r).arg(k));
      connect(b, &QToolButton::clicked, this, &ClauseSettingDlg::on_bnUserSettingCtrlClicked);
      tvUserSave->setIndexWidget(userModel->index(r, k), b);
    }
  }
  for (int k = 1; k <= 3; ++k) tvUserSave->setColumnWidth(k, 20);
  tvUserSave->setColumnWidth(0, qMax(40, tvUserSave->viewport()->width() - 64));
}

int ClauseSettingDlg::AskLoadMode() {
  QMessageBox box(QMessageBox::Warning, windowTitle(),
                  tr("Do you wish to overwrite all current settings or append settings?"),
                  QMessageBox::NoButton, this);
  box.setFont(QFont(QStringLiteral("Arial"), 9));
  QPushButton* overwrite = box.addButton(tr("Overwrite"), QMessageBox::AcceptRole);
  overwrite->setIcon(QIcon(QStringLiteral(":/icon/res/PClause/PC_Load_Overwrite.png")));
  QPushButton* append = box.addButton(tr("Append"), QMessageBox::AcceptRole);
  append->setIcon(QIcon(QStringLiteral(":/icon/res/PClause/PC_Load_Append.png")));
  QPushButton* cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
  cancel->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_BTN_CANCEL.png")));
  box.exec();
  if (box.clickedButton() == overwrite) return 0;
  if (box.clickedButton() == append) return 1;
  return -1;
}

void ClauseSettingDlg::LoadEntry(const QByteArray& data) {
  const int mode = AskLoadMode();
  if (mode < 0) return;
  const QByteArray copy = data;
  LoadClauseData(reinterpret_cast<const uint8_t*>(copy.constData()), copy.size(), mode == 1);
}

void ClauseSettingDlg::on_lwSample_doubleClicked(int row) {
  if (row >= 0 && row < sampleData.size()) LoadEntry(sampleData[row]);
}

void ClauseSettingDlg::on_tvUserSave_doubleClicked(int row) {
  if (row >= 0 && row < userData.size()) LoadEntry(userData[row]);
}

void ClauseSettingDlg::on_bnUserSettingCtrlClicked() {
  auto* b = qobject_cast<MyToolButton*>(sender());
  if (!b) return;
  switch (b->kind) {
    case 1:
      on_tvUserSave_doubleClicked(b->row);
      break;
    case 2: {
      const QString text = ZqInputDialog::GetText(tr("Change Description for Settings"),
                                                  tr("Please input a short description for current settings"),
                                                  userDescriptions.value(b->row), 20, this);
      if (!text.isEmpty()) RenameUserSetting(b->row, text);
      break;
    }
    case 3:
      DeleteUserSetting(b->row);
      break;
    default:
      break;
  }
}

void ClauseSettingDlg::on_bnSaveTrigger_clicked() {
  const QString text = ZqInputDialog::GetText(tr("Save Current Settings"),
                                              tr("Please input a short description for current settings"),
                                              QString(), 20, this);
  if (!text.isEmpty()) SaveUserSetting(text);
}

bool ClauseSettingDlg::SaveUserSetting(const QString& description) {
  if (description.isEmpty()) return false;
  const QByteArray data = SerializeClause();
  if (!ClauseUserFile::Append(UserFilePath(), description.toUtf8(), data)) return false;
  userDescriptions << description;
  userData << data;
  RebuildUserTable();
  return true;
}

void ClauseSettingDlg::RenameUserSetting(int row, const QString& description) {
  if (description.isEmpty() || row < 0 || row >= userDescriptions.size()) return;
  if (!ClauseUserFile::Rename(UserFilePath(), row, description.toUtf8())) return;
  userDescriptions[row] = description;
  RebuildUserTable();
}

void ClauseSettingDlg::DeleteUserSetting(int row) {
  if (row < 0 || row >= userDescriptions.size()) return;
  if (!ClauseUserFile::Delete(UserFilePath(), row)) return;
  userDescriptions.removeAt(row);
  userData.removeAt(row);
  RebuildUserTable();
}
