#pragma once

#include <QString>

// One resource that a VISA connect opened and asked for its identity.
struct VisaScanEntry {
  QString resource;
  QString identity;  // empty when the instrument did not answer
  bool accepted = false;
};
