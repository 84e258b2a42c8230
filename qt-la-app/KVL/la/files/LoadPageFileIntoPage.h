#pragma once

#include <QString>

class VirtualSubWindow;

// Reads a saved page file into an existing logic-analyzer page (the batch
// reports' hidden page, which lives below the main window and its
// loader): the page-file header, then the body through the page's
// LoadFromStream. 1 when the page took the file; 2 for a
// protocol-analyzer page file, which the page cannot hold; 0 when the file
// cannot be opened, its header is refused or its body is not read.
int LoadPageFileIntoPage(const QString& path, VirtualSubWindow* laPage);
