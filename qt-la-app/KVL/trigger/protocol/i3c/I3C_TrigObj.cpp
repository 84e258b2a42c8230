#include "trigger/protocol/i3c/I3C_TrigObj.h"

#include <QWidget>
#include <algorithm>
#include <cstring>

#include "trigger/i3c/I3C_TrigObjWidget.h"
#include "trigger/record/LaTrigRecord.h"

I3C_TrigObj::I3C_TrigObj(int ownerState, int index) : cTrigObj(ownerState, index, KindProtocol) {}

void I3C_TrigObj::CreateEditor() {
  if (editor()) return;
  auto* w = new I3C_TrigObjWidget(this, nullptr);
  w->hide();
  setEditor(w);
}

I3C_TrigObjWidget* I3C_TrigObj::Editor() const { return static_cast<I3C_TrigObjWidget*>(editor()); }

bool I3C_TrigObj::ConvertObj(bool encode, LaTrigRecord* r) {
  const int i = index();
  if (!r || i < 0 || i > 7) return true;
  uint8_t* b = r->bytes + kBlockOffset + kBlockSize * i;
  uint8_t* rec = r->bytes;
  if (encode) {
    if (I3C_TrigObjWidget* w = Editor()) w->SaveToObject();
    b[0] = uint8_t((b[0] & ~0x63) | (headerCount & 3));
    b[7] = uint8_t((b[7] & 0x88) | ((ackCare & 7) << 4) | (ackValue & 7));
    b[17] = uint8_t((tBitCare << 4) | (tBitValue & 0x0F));
    std::memcpy(b + 4, headerMask, 3);
    std::memcpy(b + 1, headerValue, 3);
    std::memcpy(b + 13, dataMask, 4);
    std::memcpy(b + 9, dataValue, 4);
    int n = 0;
    for (int k = 0; k < 4; ++k)
      if (b[13 + k]) n = k + 1;
    if (n >= 1 && n <= 3) {
      // The significant bytes are right-aligned in the block.
      std::memmove(b + 13 + 4 - n, b + 13, size_t(n));
      std::memmove(b + 9 + 4 - n, b + 9, size_t(n));
      std::memset(b + 13, 0, size_t(4 - n));
      std::memset(b + 9, 0, size_t(4 - n));
    }
    b[0] = uint8_t((b[0] & 0x7F) | (fixedOffset ? 0x80 : 0));
    // Held at the top rather than wrapped to a short count.
    b[8] = uint8_t(std::min(255, offset + n));
    rec[113 + i] = spare;
    rec[121 + i] = offset;
    LeBytes::Put16(rec + 129 + 2 * i, cccIndex);
    rec[145 + i] = entdaa ? 1 : 0;
    rec[153 + i] = dataTValue;
    rec[161 + i] = dataTCare;
    rec[231] = uint8_t(enabled() ? (rec[231] | (1u << i)) : (rec[231] & ~(1u << i)));
    return true;
  }
  b[0] &= uint8_t(~0x60);
  headerCount = b[0] & 3;
  ackCare = (b[7] >> 4) & 7;
  ackValue = b[7] & 7;
  tBitCare = b[17] >> 4;
  tBitValue = b[17] & 0x0F;
  std::memcpy(headerMask, b + 4, 3);
  std::memcpy(headerValue, b + 1, 3);
  std::memcpy(dataMask, b + 13, 4);
  std::memcpy(dataValue, b + 9, 4);
  fixedOffset = (b[0] >> 7) != 0;
  offset = rec[121 + i];
  spare = rec[113 + i];
  cccIndex = LeBytes::Get16(rec + 129 + 2 * i);
  entdaa = rec[145 + i] != 0;
  dataTValue = rec[153 + i];
  dataTCare = rec[161 + i];
  const int n = int(b[8]) - int(offset);
  if (n >= 1 && n <= 3) {
    std::memmove(dataMask, dataMask + 4 - n, size_t(n));
    std::memmove(dataValue, dataValue + 4 - n, size_t(n));
    std::memset(dataMask + n, 0, size_t(4 - n));
    std::memset(dataValue + n, 0, size_t(4 - n));
  }
  setEnabled(rec[231] & (1u << i));
  return true;
}

void I3C_TrigObj::ShowEditor(const QRect&, QTabWidget*) {
  if (QWidget* e = editor()) e->show();
  setShown(true);
}

void I3C_TrigObj::HideEditor() {
  if (QWidget* e = editor()) {
    e->hide();
    setShown(false);
  }
}

void I3C_TrigObj::ResetValue() {
  if (I3C_TrigObjWidget* w = Editor())
    w->ResetEditor();
  else
    setEnabled(false);
}

void I3C_TrigObj::UpdateEditor() {
  if (I3C_TrigObjWidget* w = Editor()) w->LoadFromObject();
}
