#include <QApplication>
#include <QCommandLineParser>

#include "Version.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QRX_ORGANIZATION_NAME);
  QCoreApplication::setApplicationName(QRX_APPLICATION_NAME);
  QCoreApplication::setApplicationVersion(QRX_VERSION_TEXT);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addVersionOption();
  parser.process(app);
  return 0;
}
