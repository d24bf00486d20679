#include "platform/Keys.h"

#include <SDL.h>

namespace Tovu::Os
{

namespace
{

struct KeyRange {
    SDL_Keycode first;
    SDL_Keycode last;
    int firstCode;
};

// Ranges of consecutive keys on both sides. SDL's letters are lower case; Windows' upper.
const KeyRange kRanges[] = {
    {SDLK_a, SDLK_z, 'A'},
    {SDLK_0, SDLK_9, '0'},
    {SDLK_KP_1, SDLK_KP_9, 97},
    {SDLK_F1, SDLK_F12, 112},
};

struct KeyPair {
    SDL_Keycode sdl;
    int code;
};

const KeyPair kSingles[] = {
    {SDLK_SPACE, 32},     {SDLK_RETURN, 13},   {SDLK_KP_ENTER, 13}, {SDLK_BACKSPACE, 8},
    {SDLK_ESCAPE, 27},    {SDLK_TAB, 9},       {SDLK_LEFT, 37},     {SDLK_UP, 38},
    {SDLK_RIGHT, 39},     {SDLK_DOWN, 40},     {SDLK_LCTRL, 17},    {SDLK_RCTRL, 17},
    {SDLK_LSHIFT, 16},    {SDLK_RSHIFT, 16},   {SDLK_KP_0, 96},     {SDLK_DELETE, 46},
    {SDLK_INSERT, 45},    {SDLK_HOME, 36},     {SDLK_END, 35},      {SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, 34},  {SDLK_LALT, 18},     {SDLK_RALT, 18},     {SDLK_PAUSE, 19},
    {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107}, {SDLK_KP_MINUS, 109}, {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, 111}, {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187}, {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},    {SDLK_PERIOD, 190},  {SDLK_SLASH, 191},   {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
};

} // namespace

int TranslateSdlKey(int sdlKeycode)
{
    for (const KeyRange& range : kRanges) {
        if (sdlKeycode >= range.first && sdlKeycode <= range.last) {
            return range.firstCode + (sdlKeycode - range.first);
        }
    }
    for (const KeyPair& pair : kSingles) {
        if (pair.sdl == sdlKeycode) {
            return pair.code;
        }
    }
    // A key that types a character is its character's code point; the others carry the
    // scancode mask. A character beyond ASCII is told by the text it types (OtherCharacters):
    // its key may have no code at all, as a key that only an input method types.
    const bool character = sdlKeycode > ' ' && sdlKeycode < 0x80 && (sdlKeycode & SDLK_SCANCODE_MASK) == 0;
    return character ? OTHER_CHARACTER_KEY : 0;
}

int OtherCharacters(const char* text)
{
    int count = 0;
    for (const char* c = text; *c; ++c) {
        // Each character beyond ASCII begins with a lead byte; the bytes that follow it are
        // 10xxxxxx.
        count += (static_cast<unsigned char>(*c) & 0xC0) == 0xC0 ? 1 : 0;
    }
    return count;
}

} // namespace Tovu::Os
