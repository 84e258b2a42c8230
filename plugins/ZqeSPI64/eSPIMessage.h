#pragma once

#include <functional>
#include <string>

// Messages of the eSPI decoder to the person at the screen. The report is
// written on the host's decode thread, so a message box is handed to the GUI
// thread and shown there without a modal loop: the decode goes on at once.
// Without a GUI application the text goes to the log (standard error).
namespace espi {

void ShowMessage(const std::string& title, const std::string& text);

// Tests catch the messages instead of showing them (null restores).
using MessageSink = std::function<void(const std::string& title, const std::string& text)>;
void SetMessageSink(MessageSink sink);

}  // namespace espi
