// The page's exports: a report table as TXT or CSV (one file or parts),
// the navigator's statistics as CSV, and the frames of a protocol with
// PCAP support as a PCAP or PCAPNG file.

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStorageInfo>
#include <QTableView>
#include <QTextCodec>
#include <QTextStream>
#include <QtEndian>

#include <cstring>

#include "core/EnvSettings.h"
#include "core/WorkDirectories.h"
#include "core/lists/zQListFileExt.h"
#include "core/report/InsertFileNameSuffix.h"
#include "ethernet/dissect/EthProtocolTexts.h"
#include "pa/PAReportRecord.h"
#include "pa/framework/PACellText.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/PTC_STAT.h"
#include "pa/page/PASubWindow.h"
#include "pa/page/cPASaveCSV.h"
#include "pa/records/PAColumnTable.h"
#include "pa/records/PADataModel.h"
#include "pa/records/PAFilterModel.h"
#include "pages/PAWaitStopDlg.h"

namespace {

constexpr int kSgmii = 0x210041A;
constexpr int kReportTimestampOption = 16;
constexpr int kTimingWithDate = 1;
constexpr int kTimingBeginAtZero = 3;
constexpr qint64 kMinFreeBytes = 0xA00000;
constexpr int kCsvCellBytes = 204800;
constexpr quint32 kSnapLength = 65535;

// The cell as CSV: its UTF-8 form bounded to the cell buffer without
// splitting a sequence, quotes doubled, then "…" when it holds a comma,
// else ="…" so that spreadsheets keep it as text.
QString CsvCell(const QString& text) {
  QByteArray utf8 = text.toUtf8();
  if (utf8.size() > kCsvCellBytes - 1) {
    int cut = kCsvCellBytes - 1;
    while (cut > 0 && (uchar(utf8.at(cut)) & 0xC0) == 0x80) --cut;
    utf8.truncate(cut);
  }
  QByteArray doubled;
  doubled.reserve(utf8.size() + 16);
  for (char c : utf8) {
    if (doubled.size() >= kCsvCellBytes - 2) break;
    doubled.append(c);
    if (c == '"') doubled.append('"');
  }
  const QString cell = QString::fromUtf8(doubled);
  if (cell.contains(QLatin1Char(','))) return QLatin1Char('"') + cell + QLatin1Char('"');
  return QStringLiteral("=\"") + cell + QLatin1Char('"');
}

// Hexadecimal bytes of an address or type text ("02-00-00-00-00-09",
// "0800"); empty unless exactly `bytes` bytes.
QByteArray HexField(const QString& text, int bytes) {
  QString digits = text;
  digits.remove(QLatin1Char('-')).remove(QLatin1Char(':')).remove(QLatin1Char(' '));
  if (digits.size() != bytes * 2) return QByteArray();
  for (QChar c : digits)
    if (!isxdigit(c.toLatin1())) return QByteArray();
  return QByteArray::fromHex(digits.toLatin1());
}

QByteArray PayloadBytes(const QVariant& cell) {
  if (cell.type() == QVariant::ByteArray) return UnpackTaggedBytes(cell.toByteArray());
  return QByteArray();
}

void PutLe32(QByteArray& out, quint32 v) {
  char b[4];
  qToLittleEndian<quint32>(v, b);
  out.append(b, 4);
}
void PutLe16(QByteArray& out, quint16 v) {
  char b[2];
  qToLittleEndian<quint16>(v, b);
  out.append(b, 2);
}

// The default export name: the page's file (or its name in the working
// directory) with only the file name's extension replaced.
QString DefaultExportName(const QString& filePath, const QString& pageName, const QString& extension) {
  const QString path = filePath.isEmpty() ? QDir(GetWorkingDirectory()).filePath(pageName) : filePath;
  const QFileInfo info(path);
  QString base = info.fileName();
  const int dot = base.indexOf(QLatin1Char('.'));
  if (dot >= 0) base.truncate(dot);
  const QString folder = path.left(path.size() - info.fileName().size());
  return folder + base + extension;
}

}  // namespace

int PASubWindow::ExportTable() const { return singleTable_ ? 0 : CurrentTable() & 1; }

QList<int> PASubWindow::ExportColumns() const {
  const int table = ExportTable();
  QList<int> columns{0};
  PADataModel* model = dataModel_[table];
  const int n = qMin(model ? model->columnCount() : 0, context_->ColumnCount(table));
  for (int i = 1; i < n; ++i)
    if (context_->ColumnWidthAt(i, table) != 0) columns.append(i);
  return columns;
}

qint64 PASubWindow::FreeBytes(const QString& path) const {
  if (freeSpaceProbe_) return freeSpaceProbe_(path);
  QStorageInfo storage(QFileInfo(path).absolutePath());
  return storage.isValid() && storage.isReady() ? storage.bytesAvailable() : -1;
}

bool PASubWindow::WriteReportText(QTextStream& out, bool csv, bool advanced, bool separate, int first, int count,
                                  const QList<int>& columns, int maxChars, const QString& path) {
  const int table = ExportTable();
  PADataModel* model = dataModel_[table];
  PAFilterModel* filter = filterModel_[table];
  const int rows = filter ? filter->rowCount() : 0;
  if (!model || rows <= 0) return false;
  // Every ready volume is watched: a disk that fills must end the export
  // as failed, not leave a truncated file reported as saved.
  if (FreeBytes(path) < 0) return false;

  QStringList titles;
  for (int m : columns) {
    if (m == 0 && separate)
      titles << QStringLiteral("Timestamp (h:m:s.ms.us.ns)") << QStringLiteral("Duration");
    else
      titles << model->headerData(m, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  for (const QString& title : titles) out << title << ',';
  out << "\r\n";

  const int keepBytes = model->maxBytesShown;
  model->maxBytesShown = 0;
  model->breakAt32Bytes = false;
  exportProgress_.store(0);
  bool ok = true;
  double progress = 0;
  const PAColumnTable* columnTable = context_->ColumnTable(table);
  for (int h = 0; h < count && !exportStop_.load(); ++h) {
    const int r = first + h;
    if (h % 1000 == 0) {
      if (FreeBytes(path) < kMinFreeBytes) {
        ok = false;
        break;
      }
    }
    progress += 10000.0 / count;
    exportProgress_.store(int(progress));
    const int source = filter->ShownToSourceRow(r);
    for (int i = 0; i < columns.size(); ++i) {
      const int m = columns[i];
      const QModelIndex index = model->index(source, m);
      if (!index.isValid()) break;
      const bool dataColumn = columnTable && columnTable->Descriptor(m).isDataColumn != 0;
      QString text = model->data(index, advanced && dataColumn ? Qt::UserRole + 2 : Qt::DisplayRole).toString();
      if (maxChars > 0 && text.size() > maxChars) text.truncate(maxChars);
      const QString plain = HtmlToPlainText(text);
      if (plain.size() != text.size()) text = QLatin1Char('\n') + plain + QLatin1Char('\n') + QString(i, QLatin1Char(','));
      if (i > 0) out << ',';
      if (m == 0 && separate && !text.isEmpty()) {
        const int blank = text.indexOf(QLatin1Char(' '));
        out << (blank < 0 ? text : text.left(blank)) << ',' << (blank < 0 ? text : text.mid(blank + 1));
      } else if (csv) {
        out << CsvCell(text);
      } else {
        out << text;
      }
    }
    out << "\r\n";
  }
  out.flush();
  model->maxBytesShown = keepBytes;
  model->breakAt32Bytes = true;
  if (ok) exportProgress_.store(10000);
  return ok && out.status() == QTextStream::Ok;
}

bool PASubWindow::SaveReportFiles(const cPASaveCSVDat& options) {
  const int total = options.nTotalRows;
  int perFile = total;
  int first = 0;
  int last = total - 1;
  int maxChars = -1;
  QList<int> columns = ExportColumns();
  const int table = ExportTable();
  if (options.bSaveSplit) {
    perFile = qMax(1, options.nLinesPerFile);
    last = perFile - 1;
  } else if (options.bSaveRange) {
    if (options.bRowRange) {
      first = options.nRangeFrom;
      last = options.nRangeTo;
    } else {
      last = (filterModel_[table] ? filterModel_[table]->rowCount() : 0) - 1;
    }
    if (options.bColumnRange && options.nColumnFrom >= 0 && options.nColumnTo >= options.nColumnFrom)
      columns = columns.mid(options.nColumnFrom, options.nColumnTo - options.nColumnFrom + 1);
  }
  if (options.bLimitSize) maxChars = int(options.nLimitSize);
  if (first < 0) first = 0;

  bool saved = true;
  for (int part = 0; first < total; ++part) {
    const QString path = options.bSaveSplit ? InsertFileNameSuffix(options.strFileName, part) : options.strFileName;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      emit sig_ShowWarning(tr("Save to TXT/CSV file"), tr("Failed to open file!"));
      saved = false;
      break;
    }
    QTextStream out(&file);
    out.setCodec("UTF-8");
    const bool ok = WriteReportText(out, options.bCsv, options.bAdvanceReport, options.bSeparateTimestamp, first,
                                    qMin(last, total - 1) - first + 1, columns, maxChars, path);
    file.close();
    if (!ok) {
      file.remove();
      emit sig_ShowWarning(tr("Save to TXT/CSV file"), tr("Failed to save the file!"));
      saved = false;
      break;
    }
    if (exportStop_.load()) break;
    first += perFile;
    last += perFile;
  }
  for (int t = 0; t < tableCount_ && t < 2; ++t)
    if (reportList_[t]) reportList_[t]->ReleasePage();
  return saved;
}

void PASubWindow::RunReportSave(const cPASaveCSVDat& options) {
  exportStop_.store(false);
  PAWaitStopDlg dialog(this);
  const cPASaveCSVDat copy = options;
  dialog.SetJob(PAWaitStopDlg::ModeSave, [this, copy] { return SaveReportFiles(copy); });
  dialog.SetProgressSource([this] { return exportProgress_.load(); });
  dialog.SetCancelHandler([this] { exportStop_.store(true); });
  dialog.SetTitleSuffix(tr(" - Save CSV file"));
  dialog.exec();
}

void PASubWindow::on_SaveCSV() {
  const int table = ExportTable();
  saveCsvOptions_.nTotalRows = filterModel_[table] ? filterModel_[table]->rowCount() : 0;
  saveCsvOptions_.nTotalColumns = ExportColumns().size();
  if (saveCsvOptions_.nTotalRows == 0) return;
  saveCsvOptions_.strFileName =
      DefaultExportName(FilePath(), WindowTitle(), saveCsvOptions_.bCsv ? QStringLiteral(".csv") : QStringLiteral(".txt"));
  saveCsvOptions_.pCursorValid = nullptr;  // the page shows no waveform cursors
  cPASaveCSV dialog(saveCsvOptions_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  saveCsvOptions_ = dialog.m_SaveDat;
  if (!saveCsvOptions_.strFileName.isEmpty()) RunReportSave(saveCsvOptions_);
}

void PASubWindow::NavSaveTxtProc(QTextStream& out, QString prefix, int index, int count, QList<PTC_STAT*>* list) {
  for (int k = 0; k < count && index + k < list->size(); ++k) {
    const PTC_STAT* item = list->at(index + k);
    out << prefix << QString::fromLatin1(item->name, int(strnlen(item->name, sizeof item->name)));
    if (item->value1 != -1) out << ',' << item->value1;
    if (item->value2 != -1) out << ',' << item->value2;
    out << "\r\n";
    if (item->group != 0) {
      NavSaveTxtProc(out, prefix + QStringLiteral(" ,"), index + k + 1, item->group, list);
      k += item->group;
    } else if (item->children && !item->children->isEmpty()) {
      NavSaveTxtProc(out, prefix + QStringLiteral(" ,"), 0, item->children->size(), item->children);
    }
  }
}

bool PASubWindow::SaveNavigatorCsv(const QString& path) {
  QList<PTC_STAT*>* items = context_->GetStatItems(CurrentTable());
  if (!items || items->size() < 2) return false;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QTextStream out(&file);
  out.setCodec("UTF-8");
  NavSaveTxtProc(out, QString(), 0, items->size(), items);
  out.flush();
  return true;
}

void PASubWindow::on_NavSaveBtnClicked() {
  const QString path = QFileDialog::getSaveFileName(this, tr("Save CSV file"), navExportPath_,
                                                    tr("Comma Seperated Values (*.csv)"));
  if (path.isEmpty()) return;
  navExportPath_ = path;
  SaveNavigatorCsv(path);
}

quint64 PASubWindow::PacketTimeUs(quint64 t, int table) const {
  if (t == PAReportRecord::kNoTime) return 0;
  table &= 1;
  const int mode = GetEnvSetting(kReportTimestampOption).toInt();
  zQListFileExt<PAReportRecord>* list = reportList_[table];
  if (mode == kTimingBeginAtZero && list && list->count() > 1) {
    const quint64 b = list->constAt(0).timeStamp;
    if (b != PAReportRecord::kNoTime) t = b < t ? t - b : 0;
  }
  t /= 1000000;
  if (mode == kTimingWithDate && dataModel_[table]) {
    const QDateTime start = dataModel_[table]->StartTime();
    if (start.isValid() && start.toMSecsSinceEpoch() > 0) t += quint64(start.toMSecsSinceEpoch()) * 1000;
  }
  return t;
}

QByteArray PASubWindow::BuildEthernetFrame(const PAReportRecord* record, int lastColumn, bool* ok) const {
  const int layouts[2][4] = {{1, 2, 3, 4}, {0, 1, 2, 7}};
  if (ok) *ok = false;
  for (const auto& layout : layouts) {
    if (layout[3] >= lastColumn || layout[3] >= PAReportRecord::kCellCount) continue;
    const QByteArray dst = HexField(record->CellText(layout[0]), 6);
    const QByteArray src = HexField(record->CellText(layout[1]), 6);
    const QByteArray type = HexField(CutAtSpaceOrParen(record->CellText(layout[2]).trimmed()), 2);
    const QByteArray payload = PayloadBytes(record->cells[layout[3]]);
    if (dst.isEmpty() || src.isEmpty() || type.isEmpty() || payload.isEmpty()) continue;
    if (ok) *ok = true;
    return dst + src + type + payload;
  }
  return QByteArray();
}

// Calls frame(time, bytes) for each source row of the packet table that
// gives a frame; false without PCAP support, model or source rows.
bool PASubWindow::ForEachPacket(const std::function<void(quint64, const QByteArray&)>& frame) const {
  if (!context_->HasPcapSupport()) return false;
  const int table = (int(ProtocolId) == kSgmii ? 1 : CurrentTable()) & 1;
  PADataModel* model = dataModel_[table];
  PAFilterModel* filter = filterModel_[table];
  if (!model) return false;
  const int lastColumn = model->columnCount() - 1;
  auto walk = [&](zQListFileExt<PAReportRecord>* rows) {
    if (!rows || rows->count() == 0) return false;
    for (qint64 i = 0; i < rows->count(); ++i) {
      const PAReportRecord record = rows->constAt(i);
      bool ok = false;
      const QByteArray bytes = BuildEthernetFrame(&record, lastColumn, &ok);
      if (ok) frame(PacketTimeUs(record.timeStamp, table), bytes);
    }
    return true;
  };
  if (filter && !filter->IsPassThrough()) {
    std::lock_guard<std::mutex> lock(*filter->MapMutex());
    return walk(filter->ShownList());
  }
  return walk(model->ReportList());
}

bool PASubWindow::WritePcap(const QString& path) {
  QByteArray body;
  int frames = 0;
  if (!ForEachPacket([&](quint64 us, const QByteArray& bytes) {
        // A longer frame is cut, but keeps its real length so that readers
        // can tell it was cut.
        const quint32 captured = quint32(qMin<qint64>(bytes.size(), kSnapLength));
        PutLe32(body, quint32(us / 1000000));
        PutLe32(body, quint32(us % 1000000));
        PutLe32(body, captured);
        PutLe32(body, quint32(bytes.size()));
        body.append(bytes.constData(), int(captured));
        ++frames;
      }))
    return false;
  if (frames == 0) return false;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QByteArray header;
  PutLe32(header, 0xA1B2C3D4);
  PutLe16(header, 2);
  PutLe16(header, 4);
  PutLe32(header, 0);
  PutLe32(header, 0);
  PutLe32(header, kSnapLength);
  PutLe32(header, 1);
  const bool ok = file.write(header) == header.size() && file.write(body) == body.size();
  file.close();
  if (!ok) file.remove();
  return ok;
}

bool PASubWindow::WritePcapng(const QString& path) {
  QByteArray body;
  int frames = 0;
  if (!ForEachPacket([&](quint64 us, const QByteArray& bytes) {
        const quint32 captured = quint32(qMin<qint64>(bytes.size(), kSnapLength));
        const quint32 padding = (4 - captured % 4) % 4;
        const quint32 length = captured + padding + 32;
        PutLe32(body, 6);
        PutLe32(body, length);
        PutLe32(body, 0);
        PutLe32(body, quint32(us >> 32));
        PutLe32(body, quint32(us & 0xFFFFFFFFu));
        PutLe32(body, captured);
        PutLe32(body, quint32(bytes.size()));
        body.append(bytes.constData(), int(captured));
        body.append(QByteArray(int(padding), '\0'));
        PutLe32(body, length);
        ++frames;
      }))
    return false;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QByteArray head;
  PutLe32(head, 0x0A0D0D0A);
  PutLe32(head, 28);
  PutLe32(head, 0x1A2B3C4D);
  PutLe16(head, 1);
  PutLe16(head, 0);
  PutLe32(head, 0xFFFFFFFFu);
  PutLe32(head, 0xFFFFFFFFu);
  PutLe32(head, 28);
  PutLe32(head, 1);
  PutLe32(head, 20);
  PutLe16(head, 1);
  PutLe16(head, 0);
  PutLe32(head, kSnapLength);
  PutLe32(head, 20);
  const bool ok = frames > 0 && file.write(head) == head.size() && file.write(body) == body.size();
  file.close();
  if (!ok) file.remove();
  return ok;
}

void PASubWindow::on_SavePCAP() {
  if (!context_->HasPcapSupport()) {
    QMessageBox::warning(this, tr("Save as PCAP"), tr("Save as PCAP is only supported for protocols with PCAP support."));
    return;
  }
  if (!CurrentTableHasRows()) return;
  QString selected = tr("PCAP files (*.pcap)");
  QString path = QFileDialog::getSaveFileName(this, tr("Save as PCAP/PCAPNG"),
                                              DefaultExportName(FilePath(), WindowTitle(), QStringLiteral(".pcap")),
                                              tr("PCAP files (*.pcap);;PCAPNG files (*.pcapng)"), &selected);
  if (path.isEmpty()) return;
  SavePacketFile(path, selected);
}

bool PASubWindow::SavePacketFile(QString path, const QString& selectedFilter) {
  bool ok;
  if (path.endsWith(QLatin1String(".pcapng"), Qt::CaseInsensitive)) {
    ok = WritePcapng(path);
  } else if (path.endsWith(QLatin1String(".pcap"), Qt::CaseInsensitive)) {
    ok = WritePcap(path);
  } else if (selectedFilter.contains(QLatin1String("PCAPNG"))) {
    ok = WritePcapng(path += QStringLiteral(".pcapng"));
  } else {
    ok = WritePcap(path += QStringLiteral(".pcap"));
  }
  if (!ok) QMessageBox::warning(this, tr("Save as PCAP/PCAPNG"), tr("Failed to save packet file!"));
  return ok;
}
