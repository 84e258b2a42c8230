#pragma once

#include <QString>

// Addresses of the maker that the program hands to the desktop (the crash
// report's mail address). They are product settings: EnvConfig.zqr beside
// the program may name others ("SupportMailAddress").

QString SupportMailAddress();
