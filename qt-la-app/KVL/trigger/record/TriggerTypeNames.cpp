#include "TriggerTypeNames.h"

#include <QCoreApplication>

QStringList GetTriggerTypeNames()
{
    static const char* const kNames[] = {
        "Free Run", "Manual", "Single Level", "Multi Level", "Parallel Clause", "Width", "Timeout", "External",
        "CAN", "I2C", "I2S", "LIN", "MDIO", "ProfiBus", "SPI", "UART", "USB 1.1", "SDIO/MMC", "NAND Flash",
        "SD 4.0", "SDIO/MMC Data", "Serial Flash", "eSPI", "LPC", "SVID", "USB PD", "SVI2", "SMBus", "PMBus",
        "HIDoverI2C", "MIPI SPMI", "DALI2", "MIPI I3C", "Modbus", "DP_AuxCh", "MIPI RFFE", "SVI3", "UFS",
        "MiniLED", "MII/RMII/GMII/RGMII", "SGMII", "Analog - Edge", "Setup/Hold Violation", "Analog - Activity",
        "SENT", "BiSS-C", "eDP", "HyperBus", "10BASE-T1S", "MCTP over I3C", "MCTP over SMBus/I2C",
        "MCTP over SMBus", "LTPI",
    };
    static_assert(sizeof kNames / sizeof kNames[0] == 53, "one name per trigger type");
    QStringList names;
    for (const char* n : kNames)
        names << QCoreApplication::translate("TriggerType", n);
    return names;
}
