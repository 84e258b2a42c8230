#pragma once

// Identity of the program, as shown by --version and in the window title.
#define QRX_ORGANIZATION_NAME "telvo"
#define QRX_APPLICATION_NAME "Sylvanter"
#define QRX_VERSION_TEXT "2.2.8"
