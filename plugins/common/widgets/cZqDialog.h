#pragma once

#include <QDialog>
#include <QTranslator>

// Base of every plug-in settings dialog: the common font, and the plug-in's
// translation for the user's locale, installed while the dialog is open.
// The closing flag keeps range controls from rebuilding themselves while the
// translator is removed on the way out.
class cZqDialog : public QDialog {
  Q_OBJECT

 public:
  explicit cZqDialog(QWidget* parent = nullptr);
  ~cZqDialog() override;

  void LoadLanguage();
  bool IsClosing() const { return closing_; }
  bool TranslatorInstalled() const { return translatorInstalled_; }

 public slots:
  void accept() override;
  void reject() override;

 private:
  void RemoveTranslator();

  QTranslator translator_;
  bool translatorInstalled_ = false;
  bool closing_ = false;
};
