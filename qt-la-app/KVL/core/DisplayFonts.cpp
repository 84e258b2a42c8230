#include "core/DisplayFonts.h"

#include "core/EnvSettings.h"
#include "core/ProgramConfig.h"
#include "core/cEnvFile.h"

namespace {

struct DisplayFontDefault {
  const char* key;
  const char* family;
  int pointSize;
};

const DisplayFontDefault kElements[DisplayFontCount] = {
    {"Period and value display in waveform area", "Arial", 9},
    {"Channel label", "Arial", 9},
    {"User Note", "Arial", 9},
    {"Channel column", "Courier New", 9},
    {"Value column", "Courier New", 9},
    {"Report window", "Courier New", 9},
    {"Cursor measurement", "Arial", 7},
};

bool isElement(int element) {
  return static_cast<unsigned>(element) < static_cast<unsigned>(DisplayFontCount);
}

QList<QFont>& cache() {
  static QList<QFont> fonts;
  return fonts;
}

}  // namespace

QString DisplayFontKey(int element) {
  return isElement(element) ? QString::fromLatin1(kElements[element].key) : QString();
}

QFont DefaultDisplayFont(int element) {
  if (!isElement(element)) return QFont("Arial", 9);
  return QFont(kElements[element].family, kElements[element].pointSize);
}

QFont ParseDisplayFont(int element, const QString& stored) {
  QFont font;
  if (stored.isEmpty() || !font.fromString(stored)) return DefaultDisplayFont(element);
  return font;
}

void ReadFontSetting() {
  cache().clear();
  cEnvFile file;
  const QString path = EnvSettingsFilePath();
  const bool usable = !GetDocumentFolder().isEmpty() && !path.isEmpty() && file.Open(path) == 0;
  QList<QFont> fonts;
  for (int i = 0; i < DisplayFontCount; ++i) {
    QString text;
    if (usable) file.ReadString(DisplayFontKey(i), text, QString());
    fonts.append(ParseDisplayFont(i, text));
  }
  cache() = fonts;
}

QFont GetDisplayFont(int element) {
  if (!isElement(element)) return QFont("Arial", 9);
  if (cache().size() != DisplayFontCount) ReadFontSetting();
  return cache().at(element);
}

void ClearDisplayFontCache() { cache().clear(); }

void StoreDisplayFontCache(const QList<QFont>& fonts) {
  cache() = fonts.size() == DisplayFontCount ? fonts : QList<QFont>();
}
