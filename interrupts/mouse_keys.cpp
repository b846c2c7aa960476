// The mouse routines: detection and installation at start-up, the driver's
// event routine, the clock-tick hook that times double clicks, and the
// removal at the end of the run.
#include "interrupts/mouse_keys.h"

#include <algorithm>
#include <cstdlib>

#include "interrupts/interrupt_variables.h"
#include "interrupts/mouse_mode.h"
#include "pc/cpu/memory_services.h"
#include "pc/devices/mouse_services.h"
#include "pc/dos/services.h"
#include "screen/keyboard.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_variables.h"

namespace mv {

uint8_t MouseRowStep = 0;
uint8_t MouseColumnStep = 0;
uint8_t MouseRowDivisor = 0;
uint8_t MouseColumnDivisor = 0;
uint8_t RowCountdown = RowCountdownAtStart;
uint8_t ColumnCountdown = ColumnCountdownAtStart;
uint16_t PendingKey = MouseNoKey;
uint16_t ClickButtons = 0;
int16_t PendingTicks = NoClickPending;

namespace {

constexpr uint16_t Extended(uint8_t code) { return static_cast<uint16_t>(code << 8); }

// Extended codes of the keys the mouse makes (the enhanced BIOS's scan codes).
constexpr uint8_t ExtendedUp = 0x48;
constexpr uint8_t ExtendedDown = 0x50;
constexpr uint8_t ExtendedLeft = 0x4B;
constexpr uint8_t ExtendedRight = 0x4D;
constexpr uint8_t ExtendedPgUp = 0x49;
constexpr uint8_t ExtendedPgDn = 0x51;
constexpr uint8_t ExtendedIns = 0x52;
constexpr uint8_t ExtendedDel = 0x53;

constexpr uint16_t MouseServiceMaskNone = 0;
constexpr uint16_t MouseDriverInstalled = 0xFFFF;

// MouseMode bits under which motion in a direction gives nothing.
constexpr uint16_t VerticalMotionIgnored =
    MouseLineEditor | MouseYesNo | MouseCodeEntry | MouseButtonsOnly | MouseInsDelDoubleClicks;  // 01ACh
constexpr uint16_t HorizontalMotionIgnored = MouseYesNo | MouseVerticalList | MouseButtonsOnly;  // 00C8h
// Every mode bit but the own codes and the yes/no question: clicks give Enter and Esc.
constexpr uint16_t EnterEscModes = 0x01F6;
constexpr uint16_t AnyMode = 0;

// The keys of a click by the buttons let go.
struct ClickKeys {
    uint16_t left = MouseNoKey;
    uint16_t right = MouseNoKey;
    uint16_t both = MouseNoKey;
};
// The first row whose modes MouseMode has (AnyMode: every mode) applies.
struct ClickRow {
    uint16_t modes = AnyMode;
    ClickKeys keys;
};

constexpr uint16_t HelpKey = Extended(ExtendedHelpKey);

constexpr ClickRow ClickTable[] = {
    {MouseOwnClickCodes, {Extended(OwnLeftClick), Extended(OwnRightClick), Extended(OwnBothClick)}},
    {MouseYesNo, {'Y', 'N', HelpKey}},
    {EnterEscModes, {CharEnter, CharEsc, HelpKey}},
    {AnyMode, {MouseNoKey, MouseNoKey, HelpKey}},
};

constexpr ClickRow DoubleClickTable[] = {
    {MouseOwnClickCodes, {Extended(OwnLeftDoubleClick), Extended(OwnRightDoubleClick), Extended(OwnBothDoubleClick)}},
    {MouseInsDelDoubleClicks, {Extended(ExtendedIns), Extended(ExtendedDel), MouseNoKey}},
    {AnyMode, {Extended(ExtendedPgUp), Extended(ExtendedPgDn), MouseNoKey}},
};

template <std::size_t N>
uint16_t KeyFor(const ClickRow (&table)[N], uint16_t events) {
    for (const ClickRow& row : table) {
        if (row.modes != AnyMode && (MouseMode & row.modes) == 0) continue;
        if ((events & MouseEventButtons) == MouseEventButtons) return row.keys.both;
        if (events & MouseEventRightReleased) return row.keys.right;
        return row.keys.left;
    }
    return MouseNoKey;
}

// The proportional quotient, as an 8-bit division would give it: a
// divisor of 0 counts as 1 and a quotient beyond 255 as 255, where the
// processor's DIV would stop the program with a divide error.
uint8_t ByteQuotient(int32_t magnitude, uint8_t divisor) {
    const int32_t quotient = magnitude / std::max<int32_t>(divisor, 1);
    return static_cast<uint8_t>(std::min<int32_t>(quotient, 0xFF));
}

void QueueTimes(uint16_t keyWord, int times) {
    for (int i = 0; i < times; ++i) QueueMouseKey(keyWord);
}

void ReloadCountdowns(uint8_t columns, uint8_t rows) {
    ColumnCountdown = columns;
    RowCountdown = rows;
}

// One more report in step mode: true when it is the one that makes a key.
bool CountDown(uint8_t& countdown) {
    if (countdown > 1) {
        --countdown;
        return false;
    }
    return true;  // 1 reaches 0 now; 0 (a step of 0) has nothing left to wait for
}

void Motion() {
    const pc::MouseMotion motion = pc::MouseReadMotion();
    const uint16_t vertical = Extended(motion.vertical < 0 ? ExtendedUp : ExtendedDown);
    const uint16_t horizontal = Extended(motion.horizontal < 0 ? ExtendedLeft : ExtendedRight);
    const int32_t dx = std::abs(static_cast<int32_t>(motion.horizontal));
    const int32_t dy = std::abs(static_cast<int32_t>(motion.vertical));
    const bool proportional = (MouseMode & MouseProportional) != 0;

    if (dx <= dy) {  // a tie, and no movement at all, count as vertical
        if (MouseMode & VerticalMotionIgnored) return;
        if (proportional) {
            ReloadCountdowns(MouseColumnDivisor, MouseRowDivisor);
            QueueTimes(vertical, ByteQuotient(dy, MouseRowDivisor) / 2 + 1);
        } else if (CountDown(RowCountdown)) {
            ReloadCountdowns(MouseColumnStep, MouseRowStep);
            QueueMouseKey(vertical);
        }
        return;
    }
    if (MouseMode & HorizontalMotionIgnored) return;
    if (proportional) {
        ReloadCountdowns(MouseColumnDivisor, MouseRowDivisor);
        QueueTimes(horizontal, ByteQuotient(dx, MouseColumnDivisor) + 1);
    } else if (CountDown(ColumnCountdown)) {
        ReloadCountdowns(MouseColumnStep, MouseRowStep);
        QueueMouseKey(horizontal);
    }
}

void FirstRelease(uint16_t events) {
    // Only the buttons: a release reported with motion is still the same
    // button when it comes again.
    ClickButtons = events & MouseEventButtons;
    PendingKey = KeyFor(ClickTable, events);
    // A signed count: a time beyond its range waits as long as it can hold.
    if (PendingKey != MouseNoKey) {
        PendingTicks = static_cast<int16_t>(std::min<uint16_t>(PermanentChoices.DoubleClickTicks, 0x7FFF));
    }
}

void SecondRelease(uint16_t events) {
    if ((events & ClickButtons) == 0) {
        // The other button: the first click counts at once, the second is lost.
        QueueMouseKey(PendingKey);
        return;
    }
    const uint16_t key = KeyFor(DoubleClickTable, events);
    if (key != MouseNoKey) {
        QueueMouseKey(key);
    } else {
        PendingKey = MouseNoKey;
        ClickButtons = 0;
    }
}

bool previousRoutineSaved = false;
pc::MouseUserRoutine previousRoutine{};
pc::FarAddress previousTimerHandler{};

}  // namespace

void QueueMouseKey(uint16_t keyWord) {
    pc::InterruptsOff off;
    const uint8_t extended = static_cast<uint8_t>(keyWord >> 8);
    if (extended != 0) {
        PushExtendedKey(extended);
    } else {
        PushKey(static_cast<uint8_t>(keyWord & 0xFF));
    }
    PendingKey = MouseNoKey;
    ClickButtons = 0;
}

int DetectMouse() {
    MouseRowStep = PermanentChoices.MouseRowStep;
    MouseColumnStep = PermanentChoices.MouseColumnStep;
    MouseRowDivisor = PermanentChoices.MouseRowDivisor;
    MouseColumnDivisor = PermanentChoices.MouseColumnDivisor;

    // No driver: an empty vector, or one that points at a bare IRET.
    const pc::FarAddress driver = pc::DosGetVector(pc::kMouseInterrupt);
    if (driver == pc::FarAddress{}) return 0;
    if (pc::PeekByte(driver) == pc::kIretOpcode) return 0;
    return pc::MouseReset().status == MouseDriverInstalled ? 1 : 0;
}

void InstallMouse() {
    const pc::FarAddress routine = pc::CodeAddress(MouseEventRoutine);
    if (!previousRoutineSaved) {
        previousRoutine = pc::MouseExchangeUserRoutine(MouseServiceMaskNone, routine);
        previousRoutineSaved = true;
    }
    static_cast<void>(pc::MouseEnable());
    static_cast<void>(pc::MouseExchangeUserRoutine(MouseEventMask, routine));
    // Hooked once: a hook that chained to itself would never return.
    const pc::FarAddress hook = pc::CodeAddress(MouseTimerHook);
    if (pc::DosGetVector(pc::kTimerInterrupt) == hook) return;
    previousTimerHandler = pc::DosGetVector(pc::kTimerInterrupt);
    pc::DosSetVector(pc::kTimerInterrupt, hook);
}

void RemoveMouse() {
    static_cast<void>(pc::MouseExchangeUserRoutine(previousRoutine.mask, previousRoutine.routine));
    pc::DosSetVector(pc::kTimerInterrupt, previousTimerHandler);
}

void MouseEventRoutine(pc::InterruptFrame& frame) {
    const uint16_t events = frame.ax;
    if (events & MouseEventButtons) {
        int16_t before = NoClickPending;
        {
            pc::InterruptsOff off;
            before = PendingTicks;
            PendingTicks = NoClickPending;
        }
        // Motion reported in the same call waits for the next motion report.
        if (before > 0) {
            SecondRelease(events);
            return;
        }
        // A click whose time ran out and whose key the next tick would have
        // delivered: it is delivered now rather than replaced.
        if (before == 0 && PendingKey != MouseNoKey) QueueMouseKey(PendingKey);
        FirstRelease(events);
        return;
    }
    int16_t pending = NoClickPending;
    {
        pc::InterruptsOff off;
        pending = PendingTicks;
    }
    if (pending >= 0) {
        // A double click may still come: motion meanwhile moves nothing.
        static_cast<void>(pc::MouseReadMotion());
        return;
    }
    Motion();
}

void MouseTimerHook(pc::InterruptFrame& frame) {
    pc::CallHandler(previousTimerHandler, frame);
    if (PendingTicks < 0) return;
    if (PendingTicks > 0) {
        --PendingTicks;
        return;
    }
    PendingTicks = NoClickPending;
    if (PendingKey != MouseNoKey) QueueMouseKey(PendingKey);
}

}  // namespace mv
