#pragma once

#include <QDialog>
#include <QTranslator>

class QLabel;
class QPushButton;

// Base of every plug-in settings dialog: the common font, and the plug-in's
// translation for the user's locale, installed while the dialog is open.
// The closing flag keeps range controls from rebuilding themselves while the
// translator is removed on the way out. The pictures that head the groups
// of a settings dialog (":/image/ZqCommon/bmpParam.png", "bmpColor.png",
// "bmpRange.png") and the icons of its buttons ("XWT_BTN_OK.png", ...
// under ":/icon/res/") come with this library.
class cZqDialog : public QDialog {
  Q_OBJECT

 public:
  explicit cZqDialog(QWidget* parent = nullptr);
  ~cZqDialog() override;

  void LoadLanguage();
  // A label showing one of the common pictures, named for tests.
  static QLabel* MakePicture(const QString& resource, QWidget* parent);
  // A push button with its text and one of the common button icons.
  static QPushButton* MakeButton(const QString& text, const QString& icon, QWidget* parent);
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
