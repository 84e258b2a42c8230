#pragma once

#include <QString>

#include <QUrl>

// Addresses of the maker that the program hands to the desktop (the crash
// report's mail address, the documentation pages of the Help menu). They are
// product settings: EnvConfig.zqr beside the program may name others
// ("SupportMailAddress", "SupportDocumentUrl", "ZiziderovLibraryDocumentUrl").

QString SupportMailAddress();
// Only http and https addresses are taken from the setting: the desktop
// would run anything else it is handed.
QUrl SupportDocumentUrl();
QUrl ZiziderovLibraryDocumentUrl();
