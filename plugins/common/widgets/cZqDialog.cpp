#include "cZqDialog.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>

// Outside any namespace, as the resource initialiser must be.
static void InitCommonResources() { Q_INIT_RESOURCE(ZqCommon); }

cZqDialog::cZqDialog(QWidget* parent) : QDialog(parent, Qt::WindowFlags()) {
  InitCommonResources();
  setFont(QFont("Arial", 9));
}

QLabel* cZqDialog::MakePicture(const QString& resource, QWidget* parent) {
  InitCommonResources();
  auto* label = new QLabel(parent);
  label->setPixmap(QPixmap(resource));
  label->setObjectName("picture:" + resource.section('/', -1));
  return label;
}

QPushButton* cZqDialog::MakeButton(const QString& text, const QString& icon, QWidget* parent) {
  InitCommonResources();
  return new QPushButton(QIcon(icon), text, parent);
}

cZqDialog::~cZqDialog() {
  closing_ = true;
  RemoveTranslator();
}

void cZqDialog::RemoveTranslator() {
  if (translatorInstalled_ && QCoreApplication::instance()) QCoreApplication::removeTranslator(&translator_);
  translatorInstalled_ = false;
}

void cZqDialog::LoadLanguage() {
  const QString path = QString(":/language/lang/lang_%1.qm").arg(QLocale().name());
  RemoveTranslator();
  if (translator_.load(path) && QCoreApplication::instance()) {
    QCoreApplication::installTranslator(&translator_);
    translatorInstalled_ = true;
  }
}

void cZqDialog::accept() {
  closing_ = true;
  RemoveTranslator();
  QDialog::accept();
}

void cZqDialog::reject() {
  closing_ = true;
  RemoveTranslator();
  QDialog::reject();
}
