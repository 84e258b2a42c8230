#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "dso/dialogs/DsoDialogResources.h"
#include "ethernet/window/media/MediaExportResources.h"
#include "la/page/LaSubWindow.h"
#include "la/settings/SettingsPictures.h"
#include "pa/capture/PaCaptureResources.h"
#include "pa/dialogs/PaDialogResources.h"
#include "pa/widgets/PaWidgetResources.h"
#include "widgets/WidgetResources.h"

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterProgramResources() { Q_INIT_RESOURCE(app); }

namespace {

// Every picture the program names in its code, as the running program
// registers its resources: a name without a compiled picture is a blank
// button or an empty label.
QStringList NamedPictures() {
  QSet<QString> names;
  static const QRegularExpression named(R"re(":/(icon|image)/[^"]+")re");
  const QString root = qEnvironmentVariable("QRX_SOURCE_DIR") + "/qt-la-app";
  QDirIterator it(root, {"*.cpp", "*.h", "*.ui"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.contains("/tests/")) continue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(file.readAll());
    for (auto m = named.globalMatch(text); m.hasNext();) {
      QString name = m.next().captured(0).mid(1);
      name.chop(1);
      if (name.endsWith('/')) continue;  // a folder the code appends names to
      names.insert(name.replace("%02d", "00"));
    }
  }
  QStringList sorted = names.values();
  sorted.sort();
  return sorted;
}

TEST(ResourceNames, EveryPictureTheProgramNamesIsCompiledIn) {
  RegisterProgramResources();
  InitWidgetResources();
  InitPaDialogResources();
  InitPaWidgetResources();
  InitPaCaptureResources();
  InitDsoDialogResources();
  InitMediaExportResources();
  InitSettingsPictures();
  { LaSubWindow page; }  // the tool bar registers its pictures
  const QStringList names = NamedPictures();
  ASSERT_GT(names.size(), 50) << "the source tree was not found";
  QStringList missing;
  for (const QString& name : names)
    if (!QFile::exists(name)) missing << name;
  EXPECT_TRUE(missing.isEmpty()) << missing.join("\n").toStdString();
}

}  // namespace
