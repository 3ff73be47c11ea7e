#include "vst3/view/key_translation.h"

#include "qvcore/editor_records.h"
#include "sdk/base/keycodes.h"

using namespace qvcore;

using namespace Steinberg;

int32_t WindowsVirtualKey(int32_t hostKeyCode)
{
    // Relies on the twelve host codes being consecutive: KEY_F5 lies 4 above KEY_F1 and gives 116.
    if (hostKeyCode >= KEY_F1 && hostKeyCode <= KEY_F12) {
        return 112 + (hostKeyCode - KEY_F1);
    }
    switch (hostKeyCode) {
    case KEY_BACK: return 8;
    case KEY_TAB: return 9;
    case KEY_RETURN:
    case KEY_ENTER: return 13;
    case KEY_ESCAPE: return 27;
    case KEY_SPACE: return 32;
    case KEY_END: return 35;
    case KEY_HOME: return 36;
    case KEY_LEFT: return 37;
    case KEY_UP: return 38;
    case KEY_RIGHT: return 39;
    case KEY_DOWN: return 40;
    case KEY_PAGEUP: return 33;
    case KEY_PAGEDOWN: return 34;
    case KEY_INSERT: return 45;
    case KEY_DELETE: return 46;
    // The same number as KEY_F1, so the core cannot tell the two keys apart.
    case KEY_HELP: return 112;
    // These reach the core with the host's own number.
    case KEY_NUMLOCK:
    case KEY_SCROLL:
    case KEY_EQUALS: return hostKeyCode;
    case KEY_SHIFT: return 16;
    case KEY_CONTROL: return 17;
    case KEY_ALT: return 18;
    default: return 0;
    }
}

int32_t CoreKeyModifiers(int32_t hostModifiers)
{
    // Each modifier is tested on its own, so combinations survive; host bits outside these four
    // are dropped.
    int32_t bits = 0;
    if (hostModifiers & kShiftKey) {
        bits |= kKeyModifierShift;
    }
    if (hostModifiers & kCommandKey) {
        bits |= kKeyModifierCommand;
    }
    if (hostModifiers & kAlternateKey) {
        bits |= kKeyModifierAlternate;
    }
    if (hostModifiers & kControlKey) {
        bits |= kKeyModifierControl;
    }
    return bits;
}
