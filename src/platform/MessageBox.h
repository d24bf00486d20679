#pragma once

#include <string>

namespace Tovu::Os
{

enum class MessageBoxIcon { Information, Warning, Error, Stop };

// Shows a message box with an OK button; the text goes to stderr as well. In the
// non-interactive mode (environment variable TOVU_NONINTERACTIVE set) no box is shown.
void ShowMessage(const std::string& caption, const std::string& text, MessageBoxIcon icon);

// Asks a yes/no question; the text goes to stderr as well. In the non-interactive mode the
// answer is TOVU_NONINTERACTIVE_ANSWER ("yes" or "no", default "yes") without waiting. When
// the box cannot be shown the answer is its default button, yes, and a line says so.
bool AskYesNo(const std::string& caption, const std::string& text, MessageBoxIcon icon);

bool IsNonInteractive();

} // namespace Tovu::Os
