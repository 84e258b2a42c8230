#pragma once
// Runs the state-machine trigger editor for the capture controller's edit:
// titled "Parallel Clause " + "Trigger Settings", loaded with the stored
// trigger; accepted, edit.data is the new stored trigger.
#include <QVector>

#include "trigger/record/ClauseLabel.h"
#include "trigger/record/ClauseTriggerEdit.h"

class QWidget;

LevelTriggerEdit::Result RunClauseTriggerDialog(ClauseTriggerEdit& edit, const QVector<ClauseLabel>& labels,
                                                QWidget* parent);
