#include "pa/pmbus/PMBusCommandNames.h"

#include <cmath>

namespace {

struct Named {
  int code;
  const char* name;
};

const Named kNames[] = {
    {0x00, "PAGE"},
    {0x01, "OPERATION"},
    {0x02, "ON_OFF_CONFIG"},
    {0x03, "CLEAR_FAULTS"},
    {0x04, "PHASE"},
    {0x05, "PAGE_PLUS_WRITE"},
    {0x06, "PAGE_PLUS_READ"},
    {0x07, "ZONE_CONFIG"},
    {0x08, "ZONE_ACTIVE"},
    {0x10, "WRITE_PROTECT"},
    {0x11, "STORE_DEFAULT_ALL"},
    {0x12, "RESTORE_DEFAULT_ALL"},
    {0x13, "STORE_DEFAULT_CODE"},
    {0x14, "RESTORE_DEFAULT_CODE"},
    {0x15, "STORE_USER_ALL"},
    {0x16, "RESTORE_USER_ALL"},
    {0x17, "STORE_USER_CODE"},
    {0x18, "RESTORE_USER_CODE"},
    {0x19, "CAPABILITY"},
    {0x1A, "QUERY"},
    {0x1B, "SMBALERT_MASK"},
    {0x20, "VOUT_MODE"},
    {0x21, "VOUT_COMMAND"},
    {0x22, "VOUT_TRIM"},
    {0x23, "VOUT_CAL_OFFSET"},
    {0x24, "VOUT_MAX"},
    {0x25, "VOUT_MARGIN_HIGH"},
    {0x26, "VOUT_MARGIN_LOW"},
    {0x27, "VOUT_TRANSITION_RATE"},
    {0x28, "VOUT_DROOP"},
    {0x29, "VOUT_SCALE_LOOP"},
    {0x2A, "VOUT_SCALE_MONITOR"},
    {0x2B, "VOUT_MIN"},
    {0x30, "COEFFICIENTS"},
    {0x31, "POUT_MAX"},
    {0x32, "MAX_DUTY"},
    {0x33, "FREQUENCY_SWITCH"},
    {0x34, "POWER_MODE"},
    {0x35, "VIN_ON"},
    {0x36, "VIN_OFF"},
    {0x37, "INTERLEAVE"},
    {0x38, "IOUT_CAL_GAIN"},
    {0x39, "IOUT_CAL_OFFSET"},
    {0x3A, "FAN_COFIG_1_2"},
    {0x3B, "FAN_COMMAND_1"},
    {0x3C, "FAN_COMMAND_2"},
    {0x3D, "FAN_CONFIG_3_4"},
    {0x3E, "FAN_COMMAND_3"},
    {0x3F, "FAN_COMMAND_4"},
    {0x40, "VOUT_OV_FAULT_LIMIT"},
    {0x41, "VOUT_OV_FAULT_RESPONSE"},
    {0x42, "VOUT_OV_WARN_LIMIT"},
    {0x43, "VOUT_UV_WARN_LIMIT"},
    {0x44, "VOUT_UV_FAULT_LIMIT"},
    {0x45, "VOUT_UV_FAULT_RESPONSE"},
    {0x46, "IOUT_OC_FAULT_LIMIT"},
    {0x47, "IOUT_OC_FAULT_RESPONSE"},
    {0x48, "IOUT_OC_LV_FAULT_LIMIT"},
    {0x49, "IOUT_OC_LV_FAULT_RESPONSE"},
    {0x4A, "IOUT_OC_WARN_LIMIT"},
    {0x4B, "IOUT_UC_FAULT_LIMIT"},
    {0x4C, "IOUT_UC_FAULT_RESPONSE"},
    {0x4F, "OT_FAULT_LIMIT"},
    {0x50, "OT_FAULT_RESPONSE"},
    {0x51, "OT_WARN_LIMIT"},
    {0x52, "UT_WARN_LIMIT"},
    {0x53, "UT_FAULT_LIMIT"},
    {0x54, "UT_FAULT_RESPONSE"},
    {0x55, "VIN_OV_FAULT_LIMIT"},
    {0x56, "VIN_OV_FAULT_RESPONSE"},
    {0x57, "VIN_OV_WARN_LIMIT"},
    {0x58, "VIN_UV_WARN_LIMIT"},
    {0x59, "VIN_UV_FAULT_LIMIT"},
    {0x5A, "VIN_UV_FAULT_RESPONSE"},
    {0x5B, "IIN_OC_FAULT_LIMIT"},
    {0x5C, "IIN_OC_FAULT_RESPONSE"},
    {0x5D, "IIN_OC_WARN_LIMIT"},
    {0x5E, "POWER_GOOD_ON"},
    {0x5F, "POWER_GOOD_OFF"},
    {0x60, "TON_DELAY"},
    {0x61, "TON_RISE"},
    {0x62, "TON_MAX_FAULT_LIMIT"},
    {0x63, "TON_MAX_FAULT_RESPONSE"},
    {0x64, "TOFF_DELAY"},
    {0x65, "TOFF_FALL"},
    {0x66, "TOFF_MAX_WARN_LIMIT"},
    {0x67, "Reserved (Was Used In Rev. 1.0)"},
    {0x68, "POUT_OP_FAULT_LIMIT"},
    {0x69, "POUT_OP_FAULT_RESPONSE"},
    {0x6A, "POUT_OP_WARN_LIMIT"},
    {0x6B, "PIN_OP_WARN_LIMIT"},
    {0x70, "Reserved (Test Input Fuse A)"},
    {0x71, "Reserved (Test Input Fuse B)"},
    {0x72, "Reserved (Test Input OR-ing A)"},
    {0x73, "Reserved (Test Input OR-ing B)"},
    {0x74, "Reserved (Test Output OR-ing)"},
    {0x78, "STATUS_BYTE"},
    {0x79, "STATUS_WORD"},
    {0x7A, "STATUS_VOUT"},
    {0x7B, "STATUS_IOUT"},
    {0x7C, "STATUS_INPUT"},
    {0x7D, "STATUS_TEMPERATURE"},
    {0x7E, "STATUS_CML"},
    {0x7F, "STATUS_OTHER"},
    {0x80, "STATUS_MFR_SPECIFIC"},
    {0x81, "STATUS_FANS_1_2"},
    {0x82, "STATUS_FANS_3_4"},
    {0x83, "READ_KWH_IN"},
    {0x84, "READ_KWH_OUT"},
    {0x85, "READ_KWH_CONFIG"},
    {0x86, "READ_EIN"},
    {0x87, "READ_EOUT"},
    {0x88, "READ_VIN"},
    {0x89, "READ_IIN"},
    {0x8A, "READ_VCAP"},
    {0x8B, "READ_VOUT"},
    {0x8C, "READ_IOUT"},
    {0x8D, "READ_TEMPERATURE_1"},
    {0x8E, "READ_TEMPERATURE_2"},
    {0x8F, "READ_TEMPERATURE_3"},
    {0x90, "READ_FAN_SPEED_1"},
    {0x91, "READ_FAN_SPEED_2"},
    {0x92, "READ_FAN_SPEED_3"},
    {0x93, "READ_FAN_SPEED_4"},
    {0x94, "READ_DUTY_CYCLE"},
    {0x95, "READ_FREQUENCY"},
    {0x96, "READ_POUT"},
    {0x97, "READ_PIN"},
    {0x98, "PMBUS_REVISION"},
    {0x99, "MFR_ID"},
    {0x9A, "MFR_MODEL"},
    {0x9B, "MFR_REVISION"},
    {0x9C, "MFR_LOCATION"},
    {0x9D, "MFR_DATE"},
    {0x9E, "MFR_SERIAL"},
    {0x9F, "APP_PROFILE_SUPPORT"},
    {0xA0, "MFR_VIN_MIN"},
    {0xA1, "MFR_VIN_MAX"},
    {0xA2, "MFR_IIN_MAX"},
    {0xA3, "MFR_PIN_MAX"},
    {0xA4, "MFR_VOUT_MIN"},
    {0xA5, "MFR_VOUT_MAX"},
    {0xA6, "MFR_IOUT_MAX"},
    {0xA7, "MFR_POUT_MAX"},
    {0xA8, "MFR_TAMBIENT_MAX"},
    {0xA9, "MFR_TAMBIENT_MIN"},
    {0xAA, "MFR_EFFICIENCY_LL"},
    {0xAB, "MFR_EFFICIENCY_HL"},
    {0xAC, "MFR_PIN_ACCURACY"},
    {0xAD, "IC_DEVICE_ID"},
    {0xAE, "IC_DEVICE_REV"},
    {0xC0, "MFR_MAX_TEMP_1"},
    {0xC1, "MFR_MAX_TEMP_2"},
    {0xC2, "MFR_MAX_TEMP_3"},
    {0xFE, "MFR_SPECIFIC_COMMAND_EXT"},
    {0xFF, "PMBUS_COMMAND_EXT"},
};

}  // namespace

QString PMBusCommandName(int code) {
  if (code >= 0xB0 && code <= 0xBF) return QString::asprintf("USER_DATA_%02d", code - 0xB0);
  if (code >= 0xC4 && code <= 0xFD) return QString::asprintf("MFR_SPECIFIC_%02X", unsigned(code));
  for (const Named& n : kNames)
    if (n.code == code) return QString::fromLatin1(n.name);
  return QStringLiteral("Reserved");
}

QString PMBusCommandText(int code) {
  return QStringLiteral("%1 (%2)").arg(PMBusCommandName(code),
                                       QString::asprintf("%02X", unsigned(code & 0xFF)));
}

double PMBusFieldValue(int value, int width) {
  if (width == 5) {
    const int e = (value & 0x10) ? (value & 0x1F) - 32 : (value & 0x1F);
    return std::ldexp(1.0, e);
  }
  if (width == 11) return (value & 0x400) ? double((value & 0x7FF) - 2048) : double(value & 0x7FF);
  return double(value);
}

double PMBusLinear11(int word) {
  return PMBusFieldValue(word & 0x7FF, 11) * PMBusFieldValue((word >> 11) & 0x1F, 5);
}
