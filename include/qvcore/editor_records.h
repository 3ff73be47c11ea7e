#pragma once
// Records of the editor requests and of the key and wheel events the view forwards to the core.
#include <cstddef>
#include <cstdint>

#include "qvcore/global_names_switch.h"
#include "qvcore/plain_record.h"

namespace qvcore {

enum class EditorRequestKind : int32_t {
    Open = 0,             // build the user interface in the child window
    Close = 1,            // after Closing, when the view is removed
    Opened = 2,           // after Open and any size correction
    Closing = 3,          // first step of removal
    SizeChanged = 6,      // the child window took a new size
    WindowMessage = 7,    // a message reached the child window's procedure
    SizeConstraint = 10,  // the core may change a proposed size
    QueryBeforeOpen = 11, // fills coreValue
};

// Record of CoreOpcode::EditorRequest. Which fields are written depends on the kind.
struct EditorRequestRecord {
    int32_t kind;  // an EditorRequestKind
    uint8_t pad0[4];
    void* childWindow;  // Open
    uint8_t zero0[8];   // Open
    int32_t width;      // SizeConstraint, unscaled, in and out
    int32_t height;
    int32_t coreValue;  // out for QueryBeforeOpen, handed back with Open
    int32_t hostCode;   // Open
    int32_t notFruityWrapper;  // Open: 1 unless the host is FruityWrapper
    int32_t message;           // WindowMessage: the window message identifier
    int32_t messageParam1;     // low 32 bits of the message's first parameter
    int32_t messageParam2;     // low 32 bits of the second
    int32_t messageHandled;    // out, 0 on entry
    uint8_t pad1[4];
    void* coreWindow;  // out for SizeChanged: the core's window, resized with the child
    int32_t zero1;     // Open
    uint8_t pad2[4];
};
static_assert(offsetof(EditorRequestRecord, kind) == 0);
static_assert(offsetof(EditorRequestRecord, pad0) == 4);
static_assert(offsetof(EditorRequestRecord, childWindow) == 8);
static_assert(offsetof(EditorRequestRecord, zero0) == 16);
static_assert(offsetof(EditorRequestRecord, width) == 24);
static_assert(offsetof(EditorRequestRecord, height) == 28);
static_assert(offsetof(EditorRequestRecord, coreValue) == 32);
static_assert(offsetof(EditorRequestRecord, hostCode) == 36);
static_assert(offsetof(EditorRequestRecord, notFruityWrapper) == 40);
static_assert(offsetof(EditorRequestRecord, message) == 44);
static_assert(offsetof(EditorRequestRecord, messageParam1) == 48);
static_assert(offsetof(EditorRequestRecord, messageParam2) == 52);
static_assert(offsetof(EditorRequestRecord, messageHandled) == 56);
static_assert(offsetof(EditorRequestRecord, pad1) == 60);
static_assert(offsetof(EditorRequestRecord, coreWindow) == 64);
static_assert(offsetof(EditorRequestRecord, zero1) == 72);
static_assert(offsetof(EditorRequestRecord, pad2) == 76);
static_assert(sizeof(EditorRequestRecord) == 80);
static_assert(kIsPlainRecord<EditorRequestRecord>);

inline constexpr int32_t kKeyDown = 0;
inline constexpr int32_t kKeyUp = 1;
inline constexpr int32_t kKeyModifierControl = 0x08;
inline constexpr int32_t kKeyModifierShift = 0x10;
inline constexpr int32_t kKeyModifierCommand = 0x20;
inline constexpr int32_t kKeyModifierAlternate = 0x40;

// Record of CoreOpcode::KeyEvent.
struct KeyEventRecord {
    int32_t direction;   // kKeyDown or kKeyUp
    int32_t virtualKey;  // Windows virtual-key code
    int32_t zero0;
    int32_t modifiers;  // kKeyModifier bits
    int32_t zero1;
    int32_t handled;  // out, 0 on entry
};
static_assert(offsetof(KeyEventRecord, direction) == 0);
static_assert(offsetof(KeyEventRecord, virtualKey) == 4);
static_assert(offsetof(KeyEventRecord, zero0) == 8);
static_assert(offsetof(KeyEventRecord, modifiers) == 12);
static_assert(offsetof(KeyEventRecord, zero1) == 16);
static_assert(offsetof(KeyEventRecord, handled) == 20);
static_assert(sizeof(KeyEventRecord) == 24);
static_assert(kIsPlainRecord<KeyEventRecord>);

inline constexpr int32_t kWheelEventMarker = 7;
inline constexpr int32_t kWheelEventCount = 1;

// Record of CoreOpcode::WheelEvent.
struct WheelEventRecord {
    uint8_t zero0[8];
    int32_t zero1;
    float distance;  // wheel distance × 120
    int32_t marker;  // kWheelEventMarker
    int32_t zero2;
    int32_t count;    // kWheelEventCount
    int32_t handled;  // out, 0 on entry
};
static_assert(offsetof(WheelEventRecord, zero0) == 0);
static_assert(offsetof(WheelEventRecord, zero1) == 8);
static_assert(offsetof(WheelEventRecord, distance) == 12);
static_assert(offsetof(WheelEventRecord, marker) == 16);
static_assert(offsetof(WheelEventRecord, zero2) == 20);
static_assert(offsetof(WheelEventRecord, count) == 24);
static_assert(offsetof(WheelEventRecord, handled) == 28);
static_assert(sizeof(WheelEventRecord) == 32);
static_assert(kIsPlainRecord<WheelEventRecord>);

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::EditorRequestKind;
using qvcore::EditorRequestRecord;
using qvcore::KeyEventRecord;
using qvcore::WheelEventRecord;
using qvcore::kKeyDown;
using qvcore::kKeyUp;
using qvcore::kKeyModifierControl;
using qvcore::kKeyModifierShift;
using qvcore::kKeyModifierCommand;
using qvcore::kKeyModifierAlternate;
using qvcore::kWheelEventMarker;
using qvcore::kWheelEventCount;
#endif
