#pragma once
// Watches the value edits of a trigger object's editor: every change of
// text is checked (bit patterns against their width, numbers against a
// range), invalid text is painted red and each verdict is reported, so that
// the page can keep OK disabled while any edit is invalid.
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QLineEdit;
class QWidget;

class cEditValueChecker : public QObject {
  Q_OBJECT
 public:
  explicit cEditValueChecker(QObject* parent = nullptr);
  ~cEditValueChecker() override;

  void AddPatternEdit(QLineEdit* edit, int bitCount);
  void AddRangeEdit(QLineEdit* edit, double maximum, double minimum);
  void RemoveEdit(QLineEdit* edit);
  void RemoveAllEdits();
  // Validates every enabled edit; a disabled one turns grey and is not reported.
  void CheckAll();

  // The verdicts without an edit (shared with tests and other editors).
  static bool IsPatternTextValid(const QString& text, int bitCount);
  static bool IsRangeTextValid(const QString& text, double maximum, double minimum);

 signals:
  void sig_EditValueErr(QWidget* edit, bool fErr);

 public slots:
  void onTextChanged(const QString& strText);

 private:
  struct Watch {
    QLineEdit* edit;
    bool range;
    int bitCount;
    double maximum;
    double minimum;
  };
  Watch* Find(const QLineEdit* edit);
  void Add(const Watch& watch);
  void Validate(const Watch& watch, const QString& text);

  std::vector<std::unique_ptr<Watch>> m_watches;
};
