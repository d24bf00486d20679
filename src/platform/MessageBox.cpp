/*
 * Puts messages and yes/no questions on screen through SDL, after printing them to stderr.
 * ShowMessage and AskYesNo both print first and then ask IsNonInteractive; in that mode the one
 * returns and the other takes its answer from the environment. The variables are read anew at each
 * call.
 */
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Tovu::Os
{

namespace
{

// SDL has no stop icon of its own, so Stop shares the error one. The return after the switch
// covers a value outside the enum.
Uint32 SdlFlags(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::Information: return SDL_MESSAGEBOX_INFORMATION;
    case MessageBoxIcon::Warning: return SDL_MESSAGEBOX_WARNING;
    case MessageBoxIcon::Error:
    case MessageBoxIcon::Stop: return SDL_MESSAGEBOX_ERROR;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

void Echo(const std::string& caption, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

} // namespace

bool IsNonInteractive()
{
    const char* value = std::getenv("TOVU_NONINTERACTIVE");
    // Unset, empty and "0" leave the boxes on; any other value, even "no", turns them off.
    return value && *value && std::strcmp(value, "0") != 0;
}

void ShowMessage(const std::string& caption, const std::string& text, MessageBoxIcon icon)
{
    Echo(caption, text);
    if (!IsNonInteractive()) {
        SDL_ShowSimpleMessageBox(SdlFlags(icon), caption.c_str(), text.c_str(), nullptr);
    }
}

bool AskYesNo(const std::string& caption, const std::string& text, MessageBoxIcon icon)
{
    Echo(caption, text);
    if (IsNonInteractive()) {
        const char* answer = std::getenv("TOVU_NONINTERACTIVE_ANSWER");
        // Only the exact text "no" answers no; "No", "0" and an empty value all count as yes.
        return !answer || std::strcmp(answer, "no") != 0;
    }
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    const SDL_MessageBoxData data = {SdlFlags(icon), nullptr, caption.c_str(), text.c_str(),
                                     SDL_arraysize(buttons), buttons, nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        // The question has been printed; it is answered as Return would answer it in the box.
        for (const SDL_MessageBoxButtonData& button : buttons) {
            if (button.flags & SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) {
                pressed = button.buttonid;
                std::fprintf(stderr, "The question could not be shown (%s); answered %s.\n", SDL_GetError(),
                             button.text);
            }
        }
    }
    // Yes has id 1. The No button's 0 counts as no, and so does the -1 that SDL can give for a box
    // closed without a button.
    return pressed == 1;
}

} // namespace Tovu::Os
