#pragma once

#include "ethernet/dissect/SomeIpMessage.h"

#include <QString>

// Appends the detail-table rows of one SOME/IP or SOME/IP-SD message.
void SomeIpDetailHtml(QString& html, const SomeIpMessage& message, const QString& title_suffix);
