#include "app/ReportSaveParameters.h"

#include "la/files/RPT_SAVE_OPTION.h"
#include "remote/RemoteParameters.h"

namespace {

enum EndKind { kCursor = 0, kRow = 1, kDuration = 2 };

struct End {
  int kind = kRow;
  int value = 0;
};

// A cursor name sets the end to that cursor, a decimal number its value
// (keeping its kind); anything else leaves it as it was.
void ReadEnd(const QString& text, End* end) {
  if (text.startsWith("CURSOR", Qt::CaseInsensitive)) {
    const QChar letter = text.size() > 6 ? text.at(6).toUpper() : QChar();
    if (letter >= 'A' && letter <= 'Z') {
      end->kind = kCursor;
      end->value = letter.unicode();
    }
    return;
  }
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  if (ok) end->value = value;
}

void FillCommon(const QString& path, bool rangeGiven, bool timeStamps, bool seconds, bool header,
                RPT_SAVE_OPTION* request) {
  request->path = path;
  request->rangeGiven = rangeGiven ? 1 : 0;
  request->csv = path.endsWith(".csv", Qt::CaseInsensitive) ? 1 : 0;
  request->noHeader = header ? 0 : 1;
  request->timeFlags =
      (timeStamps ? RPT_SAVE_OPTION::kTimeStamps : 0) | (seconds ? RPT_SAVE_OPTION::kTimeInSeconds : 0);
  request->selection = -1;
}

}  // namespace

int ParseReportSaveParameters(const QStringList& parameters, int rows, RPT_SAVE_OPTION* request) {
  End begin{kRow, 0};
  End end{kRow, rows};
  qint64 durationPs = 0;
  bool rangeGiven = false, timeStamps = true, seconds = false, header = true;
  for (int i = 1; i < parameters.size(); ++i) {
    const QString& word = parameters.at(i);
    const bool hasNext = i + 1 < parameters.size();
    if (word.compare("-BEGIN", Qt::CaseInsensitive) == 0 && hasNext) {
      ReadEnd(parameters.at(++i), &begin);
      rangeGiven = true;
    } else if (word.compare("-END", Qt::CaseInsensitive) == 0 && hasNext) {
      ReadEnd(parameters.at(++i), &end);
      rangeGiven = true;
    } else if (word.compare("-DURATION", Qt::CaseInsensitive) == 0 && hasNext) {
      bool hasUnit = false;
      const qint64 ps = ParseTimeToPs(parameters.at(++i), &hasUnit);
      // A bare number says nothing of its unit: it is not taken.
      if (hasUnit) {
        end.kind = kDuration;
        durationPs = ps;
        rangeGiven = true;
      }
    } else if (word.compare("-NOTS", Qt::CaseInsensitive) == 0) {
      timeStamps = false;
    } else if (word.compare("-USESEC", Qt::CaseInsensitive) == 0) {
      seconds = true;
    } else if (word.compare("-NOHEADER", Qt::CaseInsensitive) == 0) {
      header = false;
    }
  }
  if (end.kind != kDuration && end.kind != begin.kind) return 1021;
  const QString path = parameters.value(0);
  if (path.isEmpty()) return 1010;
  FillCommon(path, rangeGiven, timeStamps, seconds, header, request);
  request->rangeMode = begin.kind + (end.kind == kDuration ? RPT_SAVE_OPTION::kEndIsDuration : 0);
  request->begin = begin.value;
  request->end = end.value;
  request->durationPs = durationPs;
  return 0;
}

int ParseMeasurementSaveParameters(const QStringList& parameters, int rows, RPT_SAVE_OPTION* request) {
  int begin = 0;
  int end = rows;
  bool rangeGiven = false, timeStamps = true, seconds = false, header = true;
  for (int i = 1; i < parameters.size(); ++i) {
    const QString& word = parameters.at(i);
    const bool hasNext = i + 1 < parameters.size();
    if (word.compare("-BEGIN", Qt::CaseInsensitive) == 0 && hasNext) {
      begin = parameters.at(++i).toInt(nullptr, 10);
      rangeGiven = true;
    } else if (word.compare("-END", Qt::CaseInsensitive) == 0 && hasNext) {
      bool ok = false;
      const int value = parameters.at(++i).toInt(&ok, 10);
      // An end that does not read starts the range at the first row.
      if (ok)
        end = value;
      else
        begin = 0;
      rangeGiven = true;
    } else if (word.compare("-NOTS", Qt::CaseInsensitive) == 0) {
      timeStamps = false;
    } else if (word.compare("-USESEC", Qt::CaseInsensitive) == 0) {
      seconds = true;
    } else if (word.compare("-NOHEADER", Qt::CaseInsensitive) == 0) {
      header = false;
    }
  }
  const QString path = parameters.value(0);
  if (path.isEmpty()) return 1010;
  FillCommon(path, rangeGiven, timeStamps, seconds, header, request);
  request->rangeMode = RPT_SAVE_OPTION::kRows;
  request->begin = begin;
  request->end = end;
  request->durationPs = 0;
  return 0;
}
