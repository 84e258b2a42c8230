#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QPushButton;

// The system's modal question and notice box: one message beside a standard
// icon, the caller's buttons each tagged with a QMessageBox::ButtonRole, and
// the check box "Don't show this message again for this session". exec()
// returns the role of the button that ended the box (not a dialog code).
// Once the user ticked the check box and answered, the same question with the
// same parent answers itself for the rest of the process (Yes, else Accept,
// else Apply role).
class zQMessageBox : public QDialog {
  Q_OBJECT

 public:
  explicit zQMessageBox(QWidget* parent = nullptr);
  ~zQMessageBox() override;

  void SetIcon(int icon);  // a QMessageBox::Icon value
  void SetExtraText(const QString& text);
  // Null (and nothing added) for a role outside 0..8.
  QPushButton* AddButton(const QString& text, int role);
  void AddButton(QPushButton* button, int role);
  QAbstractButton* ClickedButton() const;

 public slots:
  int exec() override;
  void onBtnClicked();

 private:
  QString QuestionKey() const;
  void BuildLayout();

  QCheckBox* m_checkBox = nullptr;
  QList<QPushButton*> m_buttons;
  QList<int> m_roles;
  QAbstractButton* m_clicked = nullptr;
  int m_result = 1;
  int m_icon = 0;
  QString m_text;
  QWidget* m_registryParent;
};
