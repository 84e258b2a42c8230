#pragma once

#include <QString>
#include <cstdint>

// The VISA completion and error codes by name, with the system's own -1
// "NOT_SUPPORTED_DEVICE" (the instrument answered, but its model is not one
// the driver supports). The table ends with the status -2.
struct VisaStatusName {
  int32_t status;
  const char* name;
};

const VisaStatusName* VisaStatusNames();
// The name of a status, or its last eight hexadecimal digits in lower case.
QString VisaStatusText(int32_t status);
