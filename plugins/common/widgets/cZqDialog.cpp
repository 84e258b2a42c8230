#include "cZqDialog.h"

#include <QCoreApplication>
#include <QLocale>

cZqDialog::cZqDialog(QWidget* parent) : QDialog(parent, Qt::WindowFlags()) { setFont(QFont("Arial", 9)); }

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
