#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// Widget helpers the protocol modules' settings pages and filter widgets
// share: the slider look, the EtherType quick-select box coupled to a
// display-filter expression edit, and the expression's result label.

void SetSliderStyle(QWidget* slider, bool enabled);
// Fills box with "Quick select..." and the common EtherTypes; choosing one
// writes its code into edit, typing a code selects its item.
void FillValueComboBox(QComboBox* box, QLineEdit* edit);
// Selects, without writing back, the item whose code equals the typed
// value ("0x86dd", "8,100", "88 F7"); item 0 when none does.
void SelectComboItemByText(QComboBox* box, const QString& text);
void SetupFilterExpressionEdit(QLineEdit* edit);
void ShowFilterExpressionError(QLabel* label, const QString& expressionText, bool ok,
                               const QString& errorText);
void OrderRange(int* low, int* high);
