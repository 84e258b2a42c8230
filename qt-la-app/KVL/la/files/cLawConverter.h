#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// Turns one legacy LAW capture file into a logic-analyzer page file
// (".KWF") that the main window then opens like any saved page. The job
// runs on the caller's thread. The target is written under a temporary
// name beside it and replaces an existing file only when the whole page
// was written, so a failed conversion leaves an earlier .KWF untouched.
class cLawConverter {
  Q_DECLARE_TR_FUNCTIONS(cLawConverter)

 public:
  enum Result : qint32 {
    kWritten = 0,
    kOpenFailed = 1,   // source not readable or target not writable
    kNoMemory = 2,     // no memory for the file image
    kNothingRead = 3,  // the source is empty or unreadable
    kBadHeader = 4,    // unknown version text, or a header, table or block that does not fit the file
    kNoSamples = 5,    // the waveform block inflates to nothing
    kUnsupported = 6,  // a storage mode other than 2 or an unknown sample encoding
    kWriteFailed = 7,  // the page file could not be written (disk full, ...)
  };

  cLawConverter() = default;

  void SetJob(int mode, const QString& source, int enable, const QString& target);
  // Runs the conversion when the job is a LAW conversion (mode 0) and enabled.
  void Run();
  void ConvertLawFile();
  qint32 Result() const { return m_iResult; }

  // The page file a LAW file converts into: the path up to its last "."
  // followed by ".KWF" ("a.b.law" gives "a.b.KWF").
  static QString TargetPathOf(const QString& source);
  static bool IsLawFile(const QString& path);
  // The message a person sees for a result code; empty for kWritten.
  static QString ResultText(qint32 code);

  // The conversion of a file image already in memory into the open device
  // (the fuzz target and the tests use it without touching files).
  static qint32 ConvertImage(const QByteArray& image, class QIODevice* target);

 private:
  qint32 m_iMode = 0;
  qint32 m_iEnable = 0;
  QString m_strSource;
  QString m_strTarget;
  qint32 m_iResult = 0;
};
