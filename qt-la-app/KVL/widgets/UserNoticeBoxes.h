#pragma once

// Shows the notices of the layers below the user interface (UserNotice) as
// modal message boxes: a warning box or a critical box with an OK button.
// The program installs it at start; until then, and in programs that never
// install it, the notices go to the start-up log.
void InstallUserNoticeBoxes();
