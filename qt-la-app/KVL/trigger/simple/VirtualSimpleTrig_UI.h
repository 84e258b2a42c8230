#pragma once
// Base of the simple protocol trigger dialogs (setup/hold, I2S): a dialog
// on a copy of the whole trigger record that edits the 128-byte page
// settings area and builds the device command from it. The capture
// controller runs it modally and then takes the command and saves the
// record, or uses it without showing it to build the command from a
// stored record.
#include <QByteArray>
#include <QDialog>
#include <QList>

#include "trigger/record/LaTrigRecord.h"

class VirtualSimpleTrig_UI : public QDialog {
  Q_OBJECT
 public:
  VirtualSimpleTrig_UI(const LaTrigRecord& record, QWidget* parent);

  virtual int GetCmdLength() = 0;
  // The command of GetCmdLength bytes built from the record copy.
  virtual QByteArray BuildCmd() = 0;
  // Copies the edited settings into the caller's record.
  virtual bool SaveRecord(LaTrigRecord* record) = 0;
  virtual int PrepareFromRecord(LaTrigRecord* record) {
    Q_UNUSED(record);
    return 0;
  }
  // Called before the command is rebuilt without the dialog after the
  // sample rate changed; for a page whose fields follow the rate.
  virtual void UpdateBitTiming(LaTrigRecord* record) { Q_UNUSED(record); }
  // Encodes the controls into the record copy as OK does, without closing:
  // a trigger kind chosen without asking stores what the dialog shows.
  virtual void EncodeControls() {}
  const QList<int>& UsedChannels() const { return m_usedChannels; }
  const LaTrigRecord& record() const { return m_record; }

 protected:
  LaTrigRecord m_record;
  QList<int> m_usedChannels;
};
