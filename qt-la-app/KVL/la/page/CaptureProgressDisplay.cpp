#include "la/page/CaptureProgressDisplay.h"

#include "core/ValueFormat.h"

#include <QCoreApplication>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("LaSubWindow", text); }

// "Text... 12.34%" from the integer part of p x 100 and two truncated digits.
QString Percent(const char* text, double dbProgress) {
  const double hundred = dbProgress * 100;
  const int whole = int(hundred);
  const int fraction = int((hundred - whole) * 100);
  return QString("%1... %2.%3%").arg(Tr(text)).arg(whole).arg(fraction, 2, 10, QChar('0'));
}
}  // namespace

CaptureProgressDisplay CaptureProgressDisplay::From(double dbProgress, int iCaptureFlag, bool hasSamples) {
  CaptureProgressDisplay d;
  const int p = int(dbProgress * 10000);
  auto set = [&](const QString& text, int value, bool stop, bool busy) {
    d.text = text;
    d.value = value;
    d.stopShown = stop;
    d.busy = busy;
  };
  switch (iCaptureFlag & 0xFFFF) {
    case 1:
      set(Percent("Data Transferring", dbProgress), p, false, true);
      break;
    case 2:
      set(Tr("Data Processing.."), 10000, false, true);
      break;
    case 3:
      set(Tr("Wait For DSO Capture.."), p, false, true);
      break;
    case 4:
      set(Tr("Capture Finished!!"), 10000, false, false);
      break;
    case 5:
      set(Percent("Analyzing", dbProgress), p, true, true);
      break;
    case 6:
      set(hasSamples ? Tr("Analysis Finished!!") : QString(), 10000, false, false);
      break;
    case 7:
    case 8:
    case 9: {
      static const char* const kStage[] = {"Pre-Trigger", "Wait For Trigger", "Post-Trigger"};
      QString text = Tr(kStage[(iCaptureFlag & 0xFFFF) - 7]) + "... " + FormatPercent(dbProgress);
      const int state = (iCaptureFlag >> 16) & 0xFF;
      if (state != 0) text += " (" + Tr("Trigger State") + " #" + QString::number(state) + ")";
      if (iCaptureFlag & (1 << 24)) text += " - " + Tr("Transitional Storage");
      if (iCaptureFlag & (1 << 25)) text += " [" + Tr("Force Triggered") + "]";
      set(text, p, false, true);
      break;
    }
    case 10:
      set(Tr("Wait For DSO Initial"), p, false, true);
      break;
    case 11:
      set(Percent("Saving Report", dbProgress), p, false, true);
      break;
    case 12:
      set(Tr("Report Save Finished!!"), 10000, false, false);
      break;
    case 13:
      set(QString(), 10000, false, false);
      break;
    case 14:
      set(Percent("Decode Processing", dbProgress), p, false, true);
      break;
    case 15:
      set(Percent("Searching Report", dbProgress), p, true, true);
      break;
    case 16:
      set(Tr("Search Finished"), 10000, false, false);
      break;
    case 17:
      set(Tr("SWFilter Start"), 0, false, true);
      break;
    case 18:
    case 19:
    case 20:
      set(Percent("SWFilter Processing", dbProgress), p, false, true);
      break;
    case 21:
    case 22:
      set(Tr("SWFilter Finished"), 10000, false, false);
      break;
    case 23:
      set(Percent("File Saving", dbProgress), p, true, true);
      break;
    case 24:
      set(Tr("File Save Finished!!"), 10000, false, false);
      break;
    case 25:
      set(Tr("Live Recording") + "... (" + Tr("Device Memory") + " - " + FormatPercent(dbProgress) + ")", p,
          false, true);
      break;
    case 26:
      set(Tr("Live Recording Full") + "!  " + Tr("Processing Remain Data") + "...", p, false, true);
      break;
    case 27:
      set(Tr("Report Save Failed!!"), 10000, false, false);
      break;
    case 28:
      set(Tr("Capture Failed!!"), 0, false, false);
      break;
    case 29:
      set(Tr("File Save Failed!!"), 0, false, false);
      break;
    default:
      set(Percent("Capturing", dbProgress), p, false, true);
      break;
  }
  return d;
}
