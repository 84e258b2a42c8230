#pragma once
// Runs the settings dialog of a level trigger kind on one edit: the
// single-level page (kind 2), the multi-level dialog (3), the pulse-width
// page (5) or the timeout page (6), with the labels of the page. Kinds
// without a dialog keep the record's block as it is.
#include "trigger/record/LevelTriggerEdit.h"

class QWidget;
class TrigLabelSource;

// labels: the page's label rows for the dialogs' label lists (none: empty).
LevelTriggerEdit::Result RunLevelTriggerDialog(LevelTriggerEdit& edit, QWidget* parent,
                                               const TrigLabelSource* labels = nullptr);
