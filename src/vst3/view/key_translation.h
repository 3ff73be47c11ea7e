#pragma once
// What the view hands the core of a key the host passes on: the Windows virtual-key code and the
// modifier bits of the key event record.
#include <cstdint>

// The Windows virtual-key code of a host key code (Steinberg::VirtualKeyCodes); 0 for a key the
// core is not told of.
int32_t WindowsVirtualKey(int32_t hostKeyCode);

// The host's modifier bits (Steinberg::KeyModifier) as the record's kKeyModifier bits.
int32_t CoreKeyModifiers(int32_t hostModifiers);
