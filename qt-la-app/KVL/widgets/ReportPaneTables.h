#pragma once

// Names and icons of the report panes of a protocol-analyzer page.

// Object names of the report panes.
extern const char* const ReportWidgetNames[7];
// Icons of the buttons that show the panes (the bookmark icon serves twice).
extern const char* const ReportPaneIcons[5];
// Icon of a bookmarked row and of a plain row, then "".
extern const char* const ReportRowIcons[3];
// Add, delete and delete-all bookmark actions.
extern const char* const BookmarkActionIcons[3];
