#pragma once

namespace Tovu::Os
{

// The engine speaks Windows virtual-key codes: letters 65-90, digits 48-57, Space 32, Return 13,
// Backspace 8, Esc 27, Tab 9, arrows 37-40, Ctrl 17, Shift 16, keypad 96-105, F1-F12 112-123,
// punctuation 186-192 and 219-222, and 223 for a key of any other character (a letter beyond
// A to Z such as the ö of a German keyboard, which the engine has no code for).
constexpr int OTHER_CHARACTER_KEY = 223;
// Translates an SDL key code (SDL_Keycode) into that code; 0 for a key the engine does not know,
// and for one of a character beyond ASCII, which comes as the text typed instead.
int TranslateSdlKey(int sdlKeycode);
// The characters beyond ASCII in the UTF-8 text that keys typed: each is a key of OTHER_CHARACTER_KEY.
int OtherCharacters(const char* text);

} // namespace Tovu::Os
