#include "CColorPicker.h"

namespace {

const uint32_t kBack[16] = {0x3099FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF,
                            0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00, 0x3333E1, 0x000000};
const uint32_t kText[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFF, 0xFFFFFF};

}  // namespace

uint32_t CColorPicker::BackColor(int index) { return index >= 0 && index < 16 ? kBack[index] : 0xFFFFFF; }

uint32_t CColorPicker::TextColor(int index) { return index >= 0 && index < 16 ? kText[index] : 0x000000; }
