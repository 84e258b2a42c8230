#include "pa/framework/PAProtocolDescriptor.h"
#include "pa/hidoveri2c/HIDOverI2CModule.h"
#include "pa/i2c/I2CModule.h"
#include "pa/i3c/I3CModule.h"
#include "pa/pmbus/PMBusModule.h"
#include "pa/smbus/SMBusModule.h"

namespace {
// A record whose module is not built yet: its id and required features only.
constexpr PAProtocolDescriptor Pending(qint32 id, qint32 requiredFeatures = 0) {
  PAProtocolDescriptor d{};
  d.ProtocolId = id;
  d.RequiredFeatures = requiredFeatures;
  return d;
}
}  // namespace

const PAProtocolDescriptor PAProtocolTable[kPAProtocolCount + 1] = {
    Pending(330),        // UHS-II
    Pending(320),        // NAND flash
    Pending(310),        // eMMC
    Pending(340),        // SD 3.0 / SDIO
    Pending(2000),       // UFS with the UniPro view
    Pending(0x210044C),  // eDP / DisplayPort main link with the AUX view
    Pending(0x210041A),  // SGMII / 1000BASE-X
    I2CProtocolDescriptor(),
    I3CProtocolDescriptor(),
    Pending(0x2100578),  // MCTP over SMBus/I2C
    Pending(0x21005AA),  // MCTP over I3C
    Pending(0x210060E),  // LTPI
    Pending(610),        // SPI
    Pending(630),        // BiSS-C
    Pending(650),        // DALI
    Pending(640),        // CAN
    Pending(0x21004E2),  // UART
    Pending(690),        // MDIO
    Pending(680),        // LIN
    Pending(670),        // I2S
    Pending(700),        // Modbus
    Pending(720),        // PROFIBUS
    Pending(760),        // USB 1.1
    SMBusProtocolDescriptor(),
    PMBusProtocolDescriptor(),
    HIDOverI2CProtocolDescriptor(),
    Pending(730),        // PWM
    Pending(770),        // eSPI
    Pending(790),        // USB Power Delivery
    Pending(890),        // MII / GMII / RGMII / RMII
    Pending(870),        // MIPI RFFE
    Pending(780, 0x10),  // SVID
    Pending(810),        // MIPI SPMI
    Pending(850),        // MIPI DSI
    Pending(860),        // MIPI CSI-2
    Pending(840),        // DisplayPort AUX
    Pending(0x2100514),  // 10BASE-T1S
    PAProtocolDescriptor{},
};
