#pragma once
// Where the controls' messages to the user go (the texts a message box with an
// OK button would show). The program points the sink at its message-box
// service; tests point it at a recorder. User-interface thread only.

#include <functional>
#include <string>

using ControlMessageSink = std::function<void(const std::string& text)>;

// Replaces the sink; returns the previous one. An empty sink restores the
// default, which hands the text to the diagnostics (ReportError), so that no
// message is lost before a service is installed.
ControlMessageSink SetControlMessageSink(ControlMessageSink sink);

// Shows text through the current sink.
void ShowControlMessage(const std::string& text);
