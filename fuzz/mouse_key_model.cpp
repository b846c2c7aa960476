/*
 * Works out, apart from the machine, which bytes mouse reports and clock ticks should leave in the
 * key ring. A report adds its motion to two mickey counters and then goes either to the click
 * rules or to the motion rules. At most one click waits at a time, until a later release or a tick
 * settles it. Time is a tick count that Tick alone advances here, so ticks and reports must be
 * given in the order the machine gets them.
 */
#include "fuzz/mouse_key_model.h"

#include <algorithm>
#include <cstdlib>

#include "interrupts/mouse_keys.h"
#include "interrupts/mouse_mode.h"
#include "pc/devices/keyboard_table.h"
#include "pc/devices/mouse_services.h"
#include "pc/host_interface.h"
#include "screen/keyboard.h"

namespace fuzz {
namespace {

// The driver's counters, as it keeps them.
constexpr int32_t kCellsMost = 1000;  // a report's motion, far beyond any screen, is cut there
constexpr int32_t kCounterMost = 32767;
constexpr int32_t kCounterLeast = -32768;
constexpr std::size_t kRingBytes = mv::KeyRingSize;
constexpr uint16_t kLongestWaitTicks = 0x7FFF;  // a signed count's
constexpr uint32_t kQuotientMost = 255;         // a byte's

constexpr uint16_t Extended(uint8_t code) { return static_cast<uint16_t>(code << 8); }

// The word a key alone gives on the standard BIOS, as the routine queues it:
// its extended code in the high byte.
uint16_t KeyWord(host::PcKey key) {
    return Extended(
        static_cast<uint8_t>(pc::KeyRowOf(key)->standard[static_cast<std::size_t>(pc::KeyColumn::Normal)] >> 8));
}

constexpr uint16_t kHelpKey = Extended(mv::ExtendedHelpKey);
constexpr uint16_t kNoKey = 0;

// Screens by their MouseMode bits (interrupts/mouse_mode.h).
bool Has(uint16_t mode, uint16_t bits) { return (mode & bits) != 0; }
bool IgnoresVertical(uint16_t mode) {
    return Has(mode, mv::MouseLineEditor | mv::MouseYesNo | mv::MouseCodeEntry | mv::MouseButtonsOnly |
                         mv::MouseInsDelDoubleClicks);
}
bool IgnoresHorizontal(uint16_t mode) {
    return Has(mode, mv::MouseYesNo | mv::MouseVerticalList | mv::MouseButtonsOnly);
}
// Every screen bit but the own codes, the Y/N question and proportional
// motion: 02h and 10h are screens that take Enter and Esc too.
constexpr uint16_t kScreensWithEnterAndEsc = 0x0002 | mv::MouseLineEditor | 0x0010 | mv::MouseCodeEntry |
                                             mv::MouseVerticalList | mv::MouseButtonsOnly | mv::MouseInsDelDoubleClicks;

enum class Buttons : uint8_t { Left, Right, Both };

// Needs at least one button bit set: whatever is neither both buttons nor the right one alone
// counts as left.
Buttons ButtonsOf(uint8_t released) {
    if (released == (host::MouseLeft | host::MouseRight)) return Buttons::Both;
    return released == host::MouseRight ? Buttons::Right : Buttons::Left;
}

// The order of the tests is the priority when a mode has several bits: own codes win over Y/N, and
// Y/N over Enter and Esc. With none of them set, only both buttons together give a key.
uint16_t ClickKey(uint16_t mode, Buttons buttons) {
    const auto pick = [&](uint16_t left, uint16_t right, uint16_t both) {
        return buttons == Buttons::Both ? both : buttons == Buttons::Right ? right : left;
    };
    if (Has(mode, mv::MouseOwnClickCodes)) {
        return pick(Extended(mv::OwnLeftClick), Extended(mv::OwnRightClick), Extended(mv::OwnBothClick));
    }
    if (Has(mode, mv::MouseYesNo)) return pick('Y', 'N', kHelpKey);
    if (Has(mode, kScreensWithEnterAndEsc)) return pick(mv::CharEnter, mv::CharEsc, kHelpKey);
    return pick(kNoKey, kNoKey, kHelpKey);
}

uint16_t DoubleClickKey(uint16_t mode, Buttons buttons) {
    const auto pick = [&](uint16_t left, uint16_t right, uint16_t both) {
        return buttons == Buttons::Both ? both : buttons == Buttons::Right ? right : left;
    };
    if (Has(mode, mv::MouseOwnClickCodes)) {
        return pick(Extended(mv::OwnLeftDoubleClick), Extended(mv::OwnRightDoubleClick),
                    Extended(mv::OwnBothDoubleClick));
    }
    if (Has(mode, mv::MouseInsDelDoubleClicks)) {
        return pick(KeyWord(host::PcKey::KpIns), KeyWord(host::PcKey::KpDel), kNoKey);
    }
    return pick(KeyWord(host::PcKey::KpPgUp), KeyWord(host::PcKey::KpPgDn), kNoKey);
}

int32_t Counted(int32_t counter, int16_t cells, int16_t mickeysPerCell) {
    // The cells are cut before multiplying and the sum is held to 16 bits, so a counter sticks at
    // its limit instead of wrapping: 32000 plus 1000 mickeys stays at 32767.
    const int32_t mickeys = std::clamp<int32_t>(cells, -kCellsMost, kCellsMost) * mickeysPerCell;
    return std::clamp(counter + mickeys, kCounterLeast, kCounterMost);
}

// Takes a magnitude, so callers pass the absolute value. A divisor of 0 counts as 1, and 1000 / 3
// = 333 is cut to 255.
int Quotient(int32_t mickeys, uint8_t divisor) {
    return static_cast<int>(
        std::min<uint32_t>(static_cast<uint32_t>(mickeys) / std::max<uint8_t>(divisor, 1), kQuotientMost));
}

}  // namespace

// An extended key takes two bytes, 0 and its code, and goes in whole or not at all: with one byte
// free it is dropped, though a plain character would still fit. A zero word would be stored as a
// zero byte, so callers must filter out kNoKey.
void MouseKeyModel::Queue(uint16_t keyWord) {
    const auto code = static_cast<uint8_t>(keyWord >> 8);
    if (code != 0) {
        if (ring_.size() + 2 > kRingBytes) return;
        ring_.push_back(0);
        ring_.push_back(code);
        return;
    }
    if (ring_.size() + 1 > kRingBytes) return;
    ring_.push_back(static_cast<uint8_t>(keyWord));
}

void MouseKeyModel::Report(int16_t columns, int16_t rows, uint8_t released, uint16_t mode, uint16_t doubleClickTicks) {
    const bool moved = columns != 0 || rows != 0;
    mickeysAcross_ = Counted(mickeysAcross_, columns, pc::kMickeysPerColumn);
    mickeysDown_ = Counted(mickeysDown_, rows, pc::kMickeysPerRow);
    released &= host::MouseLeft | host::MouseRight;
    if (released != 0) {
        // The motion of this report waits for the next report's.
        Release(released, mode, doubleClickTicks);
        return;
    }
    // Tests this report's motion only; mickeys left over from a release report stay counted until
    // a report that moves.
    if (!moved) return;  // the driver calls for nothing else
    if (click_) {
        mickeysAcross_ = mickeysDown_ = 0;  // thrown away
        return;
    }
    Motion(mode);
}

void MouseKeyModel::Step(bool vertical, uint16_t key) {
    // A report in one direction leaves the other's count alone, but a key in either direction
    // restarts both. With a rowStep of 3 the third vertical report after a key gives the next one;
    // a step of 0 acts as 1.
    int& reports = vertical ? verticalReports_ : horizontalReports_;
    const int needed = vertical ? verticalNeeded_ : horizontalNeeded_;
    if (++reports < std::max(needed, 1)) return;
    Queue(key);
    verticalReports_ = horizontalReports_ = 0;
    verticalNeeded_ = rates_.rowStep;
    horizontalNeeded_ = rates_.columnStep;
}

void MouseKeyModel::Motion(uint16_t mode) {
    const int32_t across = mickeysAcross_;
    const int32_t down = mickeysDown_;
    // Cleared before the mode is looked at, so motion the screen ignores is lost and not saved up.
    // Ties go to vertical, and leftover motion that cancels out to 0 counts as down.
    mickeysAcross_ = mickeysDown_ = 0;
    const bool vertical = std::abs(across) <= std::abs(down);
    if (vertical ? IgnoresVertical(mode) : IgnoresHorizontal(mode)) return;
    const uint16_t key = vertical ? KeyWord(down < 0 ? host::PcKey::KpUp : host::PcKey::KpDown)
                                  : KeyWord(across < 0 ? host::PcKey::KpLeft : host::PcKey::KpRight);
    if (!Has(mode, mv::MouseProportional)) {
        Step(vertical, key);
        return;
    }
    // Vertical motion gives about half as many keys: 100 mickeys with a divisor of 10 give 10 / 2
    // + 1 = 6 down but 10 + 1 = 11 across. There is at least one key per report.
    const int keys = vertical ? Quotient(std::abs(down), rates_.rowDivisor) / 2 + 1
                              : Quotient(std::abs(across), rates_.columnDivisor) + 1;
    for (int i = 0; i < keys; ++i) Queue(key);
    verticalReports_ = horizontalReports_ = 0;
    // These counts matter once the mode drops the proportional bit: the first key from Step then
    // needs as many reports as the divisor says, and later ones follow the step rates again.
    verticalNeeded_ = rates_.rowDivisor;
    horizontalNeeded_ = rates_.columnDivisor;
}

void MouseKeyModel::Release(uint8_t released, uint16_t mode, uint16_t doubleClickTicks) {
    const Buttons buttons = ButtonsOf(released);
    if (click_) {
        const Click first = *click_;
        click_.reset();
        // With a wait of 5 and a release at tick 100, a second release at 104 pairs with the
        // first, while one at 105 delivers the first key and starts a new click.
        if (now_ - first.releasedAt < first.waitTicks) {
            if ((released & first.buttons) == 0) {
                Queue(first.key);  // the other button: the first counts, the second is lost
            } else if (const uint16_t key = DoubleClickKey(mode, buttons); key != kNoKey) {
                Queue(key);
            }
            return;
        }
        Queue(first.key);  // its time ran out: delivered now, not replaced
    }
    const uint16_t key = ClickKey(mode, buttons);
    if (key == kNoKey) return;
    // The key is fixed by the mode at the release, so a later change of screen does not alter it.
    click_ = Click{key, released, now_, std::min(doubleClickTicks, kLongestWaitTicks)};
}

void MouseKeyModel::Tick() {
    ++now_;
    // Strictly greater, so a wait of 5 from tick 100 is delivered at 106, and a wait of 0 at the
    // next tick.
    if (click_ && now_ - click_->releasedAt > click_->waitTicks) {
        const uint16_t key = click_->key;
        click_.reset();
        Queue(key);
    }
}

}  // namespace fuzz
