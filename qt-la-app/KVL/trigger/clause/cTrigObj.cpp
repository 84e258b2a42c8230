#include "trigger/clause/cTrigObj.h"

#include <QWidget>

cTrigObj::cTrigObj(int ownerState, int index, int kind)
    : m_index(index), m_ownerState(ownerState), m_kind(kind) {}

cTrigObj::~cTrigObj() {
  if (m_editor) {
    m_editor->close();
    delete m_editor.data();
  }
}
