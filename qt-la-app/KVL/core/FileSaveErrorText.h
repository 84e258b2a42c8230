#pragma once

#include <QString>

// Translated text of a file-save error code (shown under "File Save Error!").
QString FileSaveErrorText(int code);
