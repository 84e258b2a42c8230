#include "ethernet/window/RcpSettingsDlg.h"

#include "ethernet/analysis/EthRcpEndpointPass.h"
#include "ethernet/dissect/RcpEndpointRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMinBus = 1;
constexpr int kMaxBus = 2047;
const char* const kFileFilter = "JSON files (*.json);;All files (*)";

// The MAC of a table row as the comparisons use it: no separators, upper case.
QString MacKey(const QString& text) {
  QString key = text.trimmed().toUpper();
  key.remove(QLatin1Char('-'));
  key.remove(QLatin1Char(':'));
  return key;
}

// "0x" hexadecimal, a leading "0" octal, else decimal, as strtol reads them.
bool ParseBusText(const QString& text, int* value) {
  bool ok = false;
  const qlonglong v = text.trimmed().toLongLong(&ok, 0);
  if (!ok) return false;
  *value = int(qBound<qlonglong>(INT32_MIN, v, INT32_MAX));
  return true;
}

}  // namespace

const char* const RcpSettingsDlg::kTypes[13] = {"GPIO", "SPI", "I2C", "UART",   "LIN",  "PWM_OUT", "PWM_IN",
                                                "ADC",  "DAC", "CAN", "ISELED", "MDIO", "WAKEUP"};

void SetArialFontTree(QWidget* widget) {
  if (!widget) return;
  QList<QWidget*> widgets = widget->findChildren<QWidget*>();
  widgets.prepend(widget);
  for (QWidget* w : widgets) {
    QFont font = w->font();
    font.setFamily(QStringLiteral("Arial"));
    w->setFont(font);
  }
}

RcpSettingsDlg::RcpSettingsDlg(const QString& file_path, PacketSource packet_source, QWidget* parent)
    : QDialog(parent), m_filePath(file_path), m_packetSource(std::move(packet_source)) {
  setObjectName(QStringLiteral("RcpSettingsDlg"));
  setWindowTitle(tr("RCP Endpoint Settings"));
  setWindowIcon(QIcon(QStringLiteral(":/icon/res/XWT_ProtocolCfg.png")));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  resize(720, 460);

  m_pMainLayout = new QVBoxLayout(this);
  m_pMainLayout->setObjectName(QStringLiteral("m_pMainLayout"));
  m_pInfoLabel = new QLabel(
      tr("An OPEN Alliance RCP (TC18) frame names only the byte_bus_id of an endpoint. List here which "
         "endpoint "
         "type each bus of an RC server (edge node) is, so the Detail and the Ethernet Report can decode its "
         "payload. Node MAC is optional (empty = any node); bus 0 is always EP0."),
      this);
  m_pInfoLabel->setObjectName(QStringLiteral("m_pInfoLabel"));
  m_pInfoLabel->setWordWrap(true);
  m_pMainLayout->addWidget(m_pInfoLabel);

  m_pTable = new QTableWidget(0, 4, this);
  m_pTable->setObjectName(QStringLiteral("m_pTable"));
  m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_pTable->setAlternatingRowColors(true);
  m_pTable->setHorizontalHeaderLabels({tr("Node MAC (optional)"), tr("Bus ID"), tr("Type"), tr("Name")});
  m_pTable->horizontalHeader()->setStretchLastSection(true);
  m_pTable->setColumnWidth(0, 170);
  m_pTable->setColumnWidth(1, 80);
  m_pTable->setColumnWidth(2, 110);
  m_pTable->verticalHeader()->hide();
  m_pMainLayout->addWidget(m_pTable);

  m_pButtonLayout = new QHBoxLayout;
  m_pButtonLayout->setObjectName(QStringLiteral("m_pButtonLayout"));
  const auto button = [this](const char* name, const QString& text, const char* icon) {
    auto* b = new QPushButton(QIcon(QString::fromLatin1(icon)), text, this);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };
  m_pAddBtn = button("m_pAddBtn", tr("Add"), ":/icon/res/AddCross.png");
  m_pRemoveBtn = button("m_pRemoveBtn", tr("Remove"), ":/icon/res/XWT_Close_Red.png");
  m_pScanBtn = button("m_pScanBtn", tr("Scan"), ":/icon/res/RptIcon_Find.png");
  m_pImportBtn = button("m_pImportBtn", tr("Import..."), ":/icon/res/XWT_Open.png");
  m_pExportBtn = button("m_pExportBtn", tr("Export..."), ":/icon/res/XWT_Saveas.png");
  m_pButtonLayout->addWidget(m_pAddBtn);
  m_pButtonLayout->addWidget(m_pRemoveBtn);
  m_pButtonLayout->addStretch();
  m_pButtonLayout->addWidget(m_pScanBtn);
  m_pButtonLayout->addWidget(m_pImportBtn);
  m_pButtonLayout->addWidget(m_pExportBtn);
  m_pMainLayout->addLayout(m_pButtonLayout);

  m_pPathLabel = new QLabel(tr("File: %1").arg(QDir::toNativeSeparators(m_filePath)), this);
  m_pPathLabel->setObjectName(QStringLiteral("m_pPathLabel"));
  m_pPathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_pMainLayout->addWidget(m_pPathLabel);

  m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
  m_pButtonBox->setObjectName(QStringLiteral("m_pButtonBox"));
  m_pButtonBox->button(QDialogButtonBox::Save)->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_Save.png")));
  m_pButtonBox->button(QDialogButtonBox::Cancel)->setIcon(QIcon(QStringLiteral(":/icon/res/BtnCancel.png")));
  m_pMainLayout->addWidget(m_pButtonBox);
  SetArialFontTree(this);

  const bool canScan = bool(m_packetSource);
  m_pScanBtn->setEnabled(canScan);
  m_pScanBtn->setToolTip(canScan
                             ? tr("Read the PA report and add the endpoints its EP0 register reads reveal")
                             : tr("No report with Ethernet packets to scan"));

  connect(m_pAddBtn, &QPushButton::clicked, this, &RcpSettingsDlg::OnAddClicked);
  connect(m_pRemoveBtn, &QPushButton::clicked, this, &RcpSettingsDlg::OnRemoveClicked);
  connect(m_pScanBtn, &QPushButton::clicked, this, &RcpSettingsDlg::OnScanClicked);
  connect(m_pImportBtn, &QPushButton::clicked, this, &RcpSettingsDlg::OnImportClicked);
  connect(m_pExportBtn, &QPushButton::clicked, this, &RcpSettingsDlg::OnExportClicked);
  connect(m_pButtonBox->button(QDialogButtonBox::Save), &QPushButton::clicked, this,
          &RcpSettingsDlg::OnSaveClicked);
  connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

  if (!m_filePath.isEmpty() && QFileInfo::exists(m_filePath)) {
    QString error;
    if (!LoadFile(m_filePath, &error)) Warn(error);
  }
}

QString RcpSettingsDlg::DefaultFilePath(const QString& folder) {
  const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
  return dir.filePath(QString::fromLatin1(RcpEndpointRegistry::kFileName));
}

void RcpSettingsDlg::Warn(const QString& text) { QMessageBox::warning(this, windowTitle(), text); }

QSpinBox* RcpSettingsDlg::BusSpin(int row) const {
  return qobject_cast<QSpinBox*>(m_pTable->cellWidget(row, 1));
}

QComboBox* RcpSettingsDlg::TypeCombo(int row) const {
  return qobject_cast<QComboBox*>(m_pTable->cellWidget(row, 2));
}

QString RcpSettingsDlg::MacText(int row) const {
  const QTableWidgetItem* item = m_pTable->item(row, 0);
  return item ? item->text() : QString();
}

void RcpSettingsDlg::AddRow(const QString& mac, int bus_id, const QString& type, const QString& name) {
  const int row = m_pTable->rowCount();
  m_pTable->insertRow(row);
  auto* macItem = new QTableWidgetItem(mac);
  macItem->setToolTip(tr("The RC server's MAC address, e.g. 00-04-A3-11-22-33; empty applies to every node"));
  m_pTable->setItem(row, 0, macItem);
  auto* spin = new QSpinBox;
  spin->setRange(kMinBus, kMaxBus);
  spin->setValue(qBound(kMinBus, bus_id, kMaxBus));
  m_pTable->setCellWidget(row, 1, spin);
  auto* combo = new QComboBox;
  for (const char* t : kTypes) combo->addItem(QString::fromLatin1(t));
  const int index = combo->findText(type.trimmed().toUpper(), Qt::MatchExactly | Qt::MatchCaseSensitive);
  combo->setCurrentIndex(index < 0 ? 0 : index);
  m_pTable->setCellWidget(row, 2, combo);
  m_pTable->setItem(row, 3, new QTableWidgetItem(name));
  SetArialFontTree(spin);
  SetArialFontTree(combo);
}

bool RcpSettingsDlg::LoadFile(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = tr("Cannot open %1.").arg(QDir::toNativeSeparators(path));
    return false;
  }
  QJsonParseError parse;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
  const QJsonValue endpoints = doc.object().value(QLatin1String("endpoints"));
  if (parse.error != QJsonParseError::NoError || !endpoints.isArray()) {
    const QString why =
        parse.error != QJsonParseError::NoError ? parse.errorString() : tr("no \"endpoints\" array");
    if (error) *error = tr("%1 is not an RCP endpoint list: %2").arg(QDir::toNativeSeparators(path), why);
    return false;
  }
  m_pTable->setRowCount(0);
  for (const QJsonValue& element : endpoints.toArray()) {
    const QJsonObject o = element.toObject();
    const QJsonValue bus = o.value(QLatin1String("bus_id"));
    int busId = 0;
    if (bus.isDouble()) {
      busId = int(qBound(-2147483648.0, bus.toDouble(), 2147483647.0));
    } else if (!bus.isString() || !ParseBusText(bus.toString(), &busId)) {
      continue;
    }
    AddRow(o.value(QLatin1String("node")).toString(), busId, o.value(QLatin1String("type")).toString(),
           o.value(QLatin1String("name")).toString());
  }
  return true;
}

bool RcpSettingsDlg::SaveFile(const QString& path, QString* error) const {
  QJsonArray endpoints;
  for (int row = 0; row < m_pTable->rowCount(); ++row) {
    QJsonObject o;
    o.insert(QStringLiteral("bus_id"), BusSpin(row) ? BusSpin(row)->value() : kMinBus);
    const QTableWidgetItem* nameItem = m_pTable->item(row, 3);
    const QString name = nameItem ? nameItem->text().trimmed() : QString();
    if (!name.isEmpty()) o.insert(QStringLiteral("name"), name);
    QString node = MacText(row).trimmed().toUpper();
    node.replace(QLatin1Char(':'), QLatin1Char('-'));
    if (!node.isEmpty()) o.insert(QStringLiteral("node"), node);
    o.insert(QStringLiteral("type"),
             TypeCombo(row) ? TypeCombo(row)->currentText() : QString::fromLatin1(kTypes[0]));
    endpoints.append(o);
  }
  QJsonObject root;
  root.insert(QStringLiteral("endpoints"), endpoints);
  const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
  // Written beside the old file and put in its place only when complete:
  // a failed write keeps the user's table. Unbuffered, so that a short
  // write shows in its count (a buffered one is cut at the commit unseen).
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() ||
      !file.commit()) {
    if (error) *error = tr("Cannot write %1.").arg(QDir::toNativeSeparators(path));
    return false;
  }
  return true;
}

bool RcpSettingsDlg::ValidateTable(QString* error) const {
  static const QRegularExpression mac(QStringLiteral("^([0-9A-Fa-f]{2}[-:]?){5}[0-9A-Fa-f]{2}$"));
  QSet<QString> seen;
  for (int row = 0; row < m_pTable->rowCount(); ++row) {
    const QString text = MacText(row).trimmed();
    if (!text.isEmpty() && !mac.match(text).hasMatch()) {
      if (error)
        *error = tr("Row %1: \"%2\" is not a MAC address (e.g. 00-04-A3-11-22-33).").arg(row + 1).arg(text);
      return false;
    }
    const QString key =
        MacKey(text) + QLatin1Char('|') + QString::number(BusSpin(row) ? BusSpin(row)->value() : 0);
    if (seen.contains(key)) {
      if (error) *error = tr("Row %1: this node and bus ID are already listed.").arg(row + 1);
      return false;
    }
    seen.insert(key);
  }
  return true;
}

void RcpSettingsDlg::OnAddClicked() {
  const int rows = m_pTable->rowCount();
  const QString mac = rows > 0 ? MacText(rows - 1) : QString();
  int largest = 0;
  for (int row = 0; row < rows; ++row)
    if (BusSpin(row)) largest = std::max(largest, BusSpin(row)->value());
  AddRow(mac, std::min(largest + 1, kMaxBus), QString::fromLatin1(kTypes[0]), QString());
  m_pTable->selectRow(rows);
}

void RcpSettingsDlg::OnRemoveClicked() {
  QList<int> rows;
  for (const QModelIndex& index : m_pTable->selectionModel()->selectedRows()) rows.append(index.row());
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  for (int row : rows) m_pTable->removeRow(row);
}

void RcpSettingsDlg::OnImportClicked() {
  const QString path = QFileDialog::getOpenFileName(this, tr("Import RCP Endpoints"),
                                                    QFileInfo(m_filePath).absolutePath(), tr(kFileFilter));
  if (path.isEmpty()) return;
  QString error;
  if (!LoadFile(path, &error)) Warn(error);
}

void RcpSettingsDlg::OnExportClicked() {
  QString error;
  if (!ValidateTable(&error)) {
    Warn(error);
    return;
  }
  const QString path =
      QFileDialog::getSaveFileName(this, tr("Export RCP Endpoints"), m_filePath, tr(kFileFilter));
  if (path.isEmpty()) return;
  if (!SaveFile(path, &error)) Warn(error);
}

void RcpSettingsDlg::OnSaveClicked() {
  QString error;
  if (!ValidateTable(&error) || !SaveFile(m_filePath, &error)) {
    Warn(error);
    return;
  }
  RcpEndpointRegistry::Instance().SetFolder(QFileInfo(m_filePath).absolutePath());
  accept();
}

void RcpSettingsDlg::OnScanClicked() {
  if (!m_packetSource) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setEnabled(false);
  EthernetReportPacketList packets;
  m_packetSource(packets, [](int, int) { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  const QVector<RcpDiscoveredEndpoint> found = ScanRcpEndpoints(packets);
  setEnabled(true);
  QApplication::restoreOverrideCursor();

  int added = 0, kept = 0;
  QStringList lines;
  for (const RcpDiscoveredEndpoint& e : found) {
    const QString foundMac = MacKey(e.node);
    bool listed = false;
    for (int row = 0; row < m_pTable->rowCount() && !listed; ++row) {
      if (!BusSpin(row) || BusSpin(row)->value() != e.bus_id) continue;
      const QString rowMac = MacKey(MacText(row));
      listed = rowMac.isEmpty() || rowMac == foundMac;
    }
    if (listed) {
      ++kept;
      continue;
    }
    QStringList pairs;
    for (int i = 0; i + 1 < foundMac.size(); i += 2) pairs << foundMac.mid(i, 2);
    const QString mac = pairs.join(QLatin1Char('-'));
    AddRow(mac, e.bus_id, e.type_name, tr("EP%1 (from EP0 registers)").arg(e.ep_number));
    lines << QStringLiteral("%1  bus %2: %3").arg(mac).arg(e.bus_id).arg(e.type_name);
    ++added;
  }
  QString text;
  if (found.isEmpty()) {
    text =
        tr("Scanned %1 packets: no endpoint types found.\n\nThey are read from the RC servers' EP0 registers "
           "(the endpoint config table and the EP-ID map); a Discovery response alone does not name them.")
            .arg(packets.size());
  } else {
    const QString tail = added > 0 ? QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')) +
                                         tr("\n\nClick Save to keep them.")
                                   : QString();
    text = tr("Scanned %1 packets: %2 endpoint(s) found, %3 added, %4 already listed (kept).%5")
               .arg(packets.size())
               .arg(found.size())
               .arg(added)
               .arg(kept)
               .arg(tail);
  }
  QMessageBox::information(this, windowTitle(), text);
}
