#pragma once

#include <QString>

// printf into target, replacing what it held; returns target.
QString& StringPrintf(QString& target, const char* format, ...) __attribute__((format(printf, 2, 3)));
