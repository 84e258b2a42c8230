#include "la/files/BatchConvertThread.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <cstring>
#include <vector>

#include "core/report/InsertFileNameSuffix.h"
#include "core/report/cPASaveCSVDat.h"
#include "la/files/LaReportWriters.h"
#include "la/files/LoadPageFileIntoPage.h"
#include "la/files/cLawConverter.h"
#include "la/page/LaSubWindow.h"
#include "la/waveform/WaveformArea.h"
#include "la/waveform/WaveformDecoder.h"

namespace {
BatchConvertThread::LegacyConverter& Converter() {
  static BatchConvertThread::LegacyConverter converter;
  return converter;
}
constexpr int kPollMs = 20;
}  // namespace

// The template's rows, decoder settings and cursors.
struct BatchConvertThread::Snapshot {
  std::vector<CHINFO> labels;
  QVector<QByteArray> configs;
  CURSOR_INFO cursors;
  ~Snapshot() {
    for (CHINFO& c : labels) c.FreeChannels();
  }
};

// One decoded row as the worker saves it.
struct BatchConvertThread::Report {
  QAbstractItemModel* model = nullptr;
  int rows = 0;
};

void BatchConvertThread::SetLegacyConverter(LegacyConverter converter) { Converter() = std::move(converter); }

bool BatchConvertThread::IsLegacyCapture(const QString& path) {
  return path.endsWith(".law", Qt::CaseInsensitive);
}

BatchConvertThread::BatchConvertThread(const BatchConvertParam& job, const std::atomic<bool>* stop,
                                       QObject* parent)
    : QThread(parent), job_(job), stop_(stop), page_(std::make_unique<LaSubWindow>()) {
  page_->setAttribute(Qt::WA_DontShowOnScreen);
  page_->blockSignals(true);
  page_->Waveform()->blockSignals(true);
}

BatchConvertThread::~BatchConvertThread() {
  wait();
  template_.reset();
  page_.reset();
}

QString BatchConvertThread::ReportBase(const QString& capturePath) {
  const int cut = qMax(capturePath.lastIndexOf('/'), capturePath.lastIndexOf('\\'));
  const QString name = capturePath.mid(cut + 1);
  const int dot = name.lastIndexOf('.');
  return dot >= 0 ? name.left(dot + 1) : name;
}

QString BatchConvertThread::SeparatorText(const QString& separator, const QString& capturePath) {
  QString text = separator;
  text.replace("\\n", "\n");
  text.replace("%FileName%", capturePath);
  return text;
}

void BatchConvertThread::OnGui(const std::function<void()>& fn) {
  if (QThread::currentThread() == page_->thread())
    fn();
  else
    QMetaObject::invokeMethod(page_.get(), fn, Qt::BlockingQueuedConnection);
}

QString BatchConvertThread::FreeConvertedName(const QString& lawPath) const {
  const int dot = lawPath.lastIndexOf('.');
  const QString base = lawPath.left(dot);
  // A page file of that name is the user's: the intermediate gets a name
  // of its own and the existing file is neither replaced nor deleted.
  QString target = base + ".KWF";
  for (int n = 1; QFileInfo::exists(target); ++n) target = QStringLiteral("%1_%2.KWF").arg(base).arg(n);
  return target;
}

QString BatchConvertThread::UniqueReportPath(const QString& path) {
  // Two rows of one decoder, or two captures of one name, would share a
  // report name: the later ones are numbered instead of overwriting.
  QString unique = path;
  for (int n = 1; reportPaths_.contains(unique, Qt::CaseInsensitive); ++n)
    unique = InsertFileNameSuffix(path, n);
  reportPaths_ << unique;
  return unique;
}

void BatchConvertThread::onRequestProgressUpdate() {
  const int stage = stage_.load();
  const double progress = stage >= kSaving ? 100.0 : 0.0;
  emit sig_UpdateProgress(fileIndex_.load(), stage, decodeIndex_.load(), decodeCount_.load(), progress);
}

bool BatchConvertThread::DecodeRow(int row, Report* report) {
  OnGui([&] { page_->Waveform()->StartDecode(row); });
  for (;;) {
    bool done = false, ok = false;
    OnGui([&] {
      WaveformArea* area = page_->Waveform();
      WaveformDecoder* decoder = area->DecoderAt(row);
      if (!decoder) {
        done = true;
        return;
      }
      if (decoder->IsBusy() || area->IsDecodeRunning()) return;
      done = true;
      ok = decoder->HasResults();
      report->model = area->DecodeReportAt(row);
      report->rows = report->model ? report->model->rowCount() : 0;
    });
    if (done) return ok && report->model;
    if (Stopped()) {
      OnGui([&] { page_->Waveform()->onForceStopDecode(); });
      return false;
    }
    msleep(kPollMs);
  }
}

void BatchConvertThread::run() {
  QStringList captures = job_.captures;
  const QStringList listed = job_.captures;
  QString templateFile = job_.templateFile;
  auto convert = [](const QString& law, const QString& target) {
    if (Converter()) {
      Converter()(law, target);
      return;
    }
    // A failed conversion shows later as the capture's read failure.
    cLawConverter converter;
    converter.SetJob(0, law, 1, target);
    converter.Run();
  };
  for (QString& capture : captures) {
    if (!IsLegacyCapture(capture)) continue;
    const QString target = FreeConvertedName(capture);
    convert(capture, target);
    capture = target;
    removeAtEnd_ << target;
  }
  if (job_.useTemplate && IsLegacyCapture(templateFile)) {
    const QString target = FreeConvertedName(templateFile);
    convert(templateFile, target);
    templateFile = target;
  }

  QStringList pluginNames;
  OnGui([&] {
    const DecoderCatalogue& catalogue = page_->Waveform()->Catalogue();
    if (!catalogue.IsEmpty()) pluginNames = catalogue.pluginNames;
  });
  if (pluginNames.isEmpty()) {
    emit sig_Error(kInternalError, QString());
    return;
  }

  if (job_.useTemplate) {
    fileIndex_ = 0;
    stage_ = kLoading;
    int result = 0;
    OnGui([&] {
      result = LoadPageFileIntoPage(templateFile, page_.get());
      if (result != 1) return;
      WaveformArea* area = page_->Waveform();
      template_ = std::make_unique<Snapshot>();
      for (int r = 0; r < area->LabelCount(); ++r) {
        CHINFO copy;
        std::memset(static_cast<void*>(&copy), 0, sizeof copy);
        copy.Assign(area->Label(r));
        template_->labels.push_back(copy);
        WaveformDecoder* decoder = area->DecoderAt(r);
        template_->configs << (copy.type == CHINFO::kProtocol && decoder ? decoder->PluginConfig()
                                                                         : QByteArray());
      }
      template_->cursors = *area->Cursors();
    });
    if (result != 1) {
      emit sig_Error(kTemplateOpenError, templateFile);
      return;
    }
  }

  const QString extension = job_.csv ? QStringLiteral(".csv") : QStringLiteral(".txt");
  for (int i = 0; i < captures.size() && !Stopped(); ++i) {
    fileIndex_ = i;
    stage_ = kLoading;
    decodeIndex_ = 1;
    const QString path = captures[i];
    int result = 0;
    std::vector<std::pair<int, QString>> rows;  // decoder rows and their decoder names
    DecodeTimeMarks marks;
    OnGui([&] {
      result = LoadPageFileIntoPage(path, page_.get());
      if (result != 1) return;
      WaveformArea* area = page_->Waveform();
      if (template_) {
        area->ReplaceLabels(template_->labels.data(), int(template_->labels.size()), template_->configs);
        *area->Cursors() = template_->cursors;
      }
      marks = page_->ReportCursorTimes();
      for (int r = 0; r < area->LabelCount(); ++r) {
        const CHINFO* label = area->Label(r);
        if (label->type != CHINFO::kProtocol || label->decoderIndex < 0 ||
            label->decoderIndex >= pluginNames.size())
          continue;
        rows.emplace_back(r, pluginNames[label->decoderIndex]);
      }
    });
    if (result != 1) {
      emit sig_Error(kFileOpenError, path);
      continue;
    }
    decodeCount_ = int(rows.size());
    for (size_t k = 0; k < rows.size() && !Stopped(); ++k) {
      decodeIndex_ = int(k) + 1;
      stage_ = kDecoding;
      Report report;
      if (!DecodeRow(rows[k].first, &report)) {
        if (!Stopped()) emit sig_Error(kDecodeError, path);
        continue;
      }
      stage_ = kSaving;
      if (report.rows <= 0) continue;
      const QString& decoder = rows[k].second;
      // Named after the capture as listed: a legacy file's intermediate
      // page file has a name of its own.
      const QString base = job_.outputFolder + ReportBase(listed.value(i));
      const QString name =
          UniqueReportPath((job_.oneFile ? base + decoder + "_Temp" : base + "_" + decoder) + extension);
      cPASaveCSVDat options;
      options.strFileName = name;
      options.bCsv = job_.csv;
      options.nCheckMask = cPASaveCSVDat::kTimeUnitText | cPASaveCSVDat::kTimestampInfo;
      options.nColumnFrom = job_.saveTimestamp ? 0 : 1;
      options.nColumnTo = -1;
      options.bNoHeader = !job_.saveHeader;
      options.nTotalRows = report.rows;
      // No decode runs on the hidden page now: its report stays as it is
      // while the worker writes it.
      if (!LaReportWriters::WriteDecode(report.model, name, options, marks, nullptr, job_.csv)) {
        emit sig_Error(kDecodeError, path);
        continue;
      }
      if (!job_.oneFile) continue;
      auto group =
          std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.decoder == decoder; });
      if (group == groups_.end()) {
        groups_.push_back(Group{decoder, {}, {}});
        group = groups_.end() - 1;
      }
      group->parts << name;
      group->captures << listed.value(i);
    }
  }
  if (job_.oneFile && !Stopped()) JoinReports();

  fileIndex_ = int(captures.size());
  stage_ = kFinished;
  QMetaObject::invokeMethod(this, "onRequestProgressUpdate", Qt::QueuedConnection);
  template_.reset();
  for (const QString& file : removeAtEnd_) QFile::remove(file);
}

void BatchConvertThread::JoinReports() {
  const QString extension = job_.csv ? QStringLiteral(".csv") : QStringLiteral(".txt");
  for (const Group& group : groups_) {
    if (Stopped()) return;
    QFile joined(job_.outputFolder + group.decoder + extension);
    if (!joined.open(QIODevice::WriteOnly | QIODevice::Truncate)) continue;
    for (int j = 0; j < group.parts.size(); ++j) {
      if (Stopped()) return;
      QFile part(group.parts[j]);
      if (part.open(QIODevice::ReadOnly)) {
        joined.write(part.readAll());
        part.close();
        part.remove();
      }
      // The separator names the capture the block came from.
      joined.write(SeparatorText(job_.separator, group.captures[j]).toLocal8Bit());
    }
  }
}
