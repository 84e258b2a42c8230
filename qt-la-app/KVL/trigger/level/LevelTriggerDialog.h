#pragma once
// Runs the settings dialog of a level trigger kind on one edit: the
// single-level page for kind 2; the other level kinds have no dialog here
// and keep the record's block as it is.
#include "trigger/record/LevelTriggerEdit.h"

class QWidget;
class TrigLabelSource;

// labels: the page's label rows for the dialog's label table (none: empty).
LevelTriggerEdit::Result RunLevelTriggerDialog(LevelTriggerEdit& edit, QWidget* parent,
                                               const TrigLabelSource* labels = nullptr);
