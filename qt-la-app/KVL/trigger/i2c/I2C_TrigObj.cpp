#include "trigger/i2c/I2C_TrigObj.h"

#include <algorithm>
#include <cstring>

#include "trigger/i2c/I2CTriggerLayout.h"
#include "trigger/i2c/I2C_TrigObjWidget.h"

using namespace I2CTriggerLayout;

I2C_TrigObj::I2C_TrigObj(int ownerState, int index) : cTrigObj(ownerState, index, KindProtocol) {
  auto* w = new I2C_TrigObjWidget(this, nullptr);
  w->hide();
  setEditor(w);
}

I2C_TrigObj::~I2C_TrigObj() = default;

I2C_TrigObjWidget* I2C_TrigObj::Editor() const { return static_cast<I2C_TrigObjWidget*>(editor()); }

int I2C_TrigObj::DataByteCount() const {
  int n = 0;
  for (int k = 0; k < 4; ++k)
    if (dataMask[k]) n = k + 1;
  for (int k = 0; k < 4; ++k)
    if (dataAckCareEdit & (0x8 >> k)) n = std::max(n, k + 1);
  return n;
}

bool I2C_TrigObj::ConvertObj(bool encode, LaTrigRecord* r) {
  const int i = index();
  if (!r || i < 0 || i >= kConditionCount) return true;
  uint8_t* b = r->bytes + kConditions + kConditionSize * i;
  uint8_t* rec = r->bytes;
  if (encode) {
    if (I2C_TrigObjWidget* w = Editor()) w->SaveToObject();
    b[0] = uint8_t((b[0] & 0x90) | (headerCount & 3) | (addrEqual ? 0 : 0x04) | (dataEqual ? 0 : 0x08));
    b[7] = uint8_t((b[7] & 0x88) | ((ackCare & 7) << 4) | (ackValue & 7));
    const int n = DataByteCount();
    std::memcpy(b + 4, headerMask, 3);
    std::memcpy(b + 1, headerValue, 3);
    std::memset(b + 9, 0, 8);
    // The compared bytes are right-aligned, the last in byte 12.
    const int s = n >= 1 && n <= 3 ? 4 - n : 0;
    std::memcpy(b + 9 + s, dataValue, size_t(4 - s));
    std::memcpy(b + 13 + s, dataMask, size_t(4 - s));
    // The acknowledge nibbles as sent follow the data's alignment; the
    // edited ones (byte 1 in bit 3) stay in the record for the editor.
    dataAckCare = uint8_t((dataAckCareEdit & 0x0F) >> s);
    dataAckValue = uint8_t((dataAckValueEdit & 0x0F) >> s);
    b[17] = uint8_t((dataAckCare << 4) | dataAckValue);
    b[0] = uint8_t((b[0] & 0x7F) | (fixedOffset ? 0x80 : 0));
    // The editor refuses an offset that would not fit beside the data; a
    // stored one is held at the top rather than wrapped to a short count.
    b[8] = uint8_t(std::min(255, n + offset));
    rec[kAddressMode + i] = addressMode;
    rec[kOffset + i] = offset;
    rec[kDataAckValue + i] = dataAckValueEdit;
    rec[kDataAckCare + i] = dataAckCareEdit;
    rec[kEnabledConditions] =
        uint8_t(enabled() ? (rec[kEnabledConditions] | (1u << i)) : (rec[kEnabledConditions] & ~(1u << i)));
    return true;
  }
  b[0] &= uint8_t(~0x60);
  headerCount = b[0] & 3;
  addrEqual = !(b[0] & 0x04);
  dataEqual = !(b[0] & 0x08);
  fixedOffset = (b[0] & 0x80) != 0;
  ackValue = b[7] & 7;
  ackCare = (b[7] >> 4) & 7;
  dataAckValue = b[17] & 0x0F;
  dataAckCare = b[17] >> 4;
  std::memcpy(headerValue, b + 1, 3);
  std::memcpy(headerMask, b + 4, 3);
  std::memcpy(dataValue, b + 9, 4);
  std::memcpy(dataMask, b + 13, 4);
  offset = rec[kOffset + i];
  addressMode = rec[kAddressMode + i];
  dataAckValueEdit = rec[kDataAckValue + i];
  dataAckCareEdit = rec[kDataAckCare + i];
  const int n = int(b[8]) - int(offset);
  if (n >= 1 && n <= 3) {
    uint8_t v[4] = {}, m[4] = {};
    std::memcpy(v, b + 9 + 4 - n, size_t(n));
    std::memcpy(m, b + 13 + 4 - n, size_t(n));
    std::memcpy(dataValue, v, 4);
    std::memcpy(dataMask, m, 4);
  }
  setEnabled(rec[kEnabledConditions] & (1u << i));
  return true;
}

void I2C_TrigObj::ShowEditor(const QRect&, QTabWidget*) {
  if (!editor()) return;
  editor()->show();
  setShown(true);
}

void I2C_TrigObj::HideEditor() {
  if (editor() && editor()->isVisible()) editor()->hide();
  setShown(false);
}

void I2C_TrigObj::ResetValue() {
  if (I2C_TrigObjWidget* w = Editor())
    w->ResetEditor();
  else
    setEnabled(false);
}

void I2C_TrigObj::UpdateEditor() {
  if (I2C_TrigObjWidget* w = Editor()) w->LoadFromObject();
}
