// The critical-error handler: DOS calls it (interrupt 24h) when a request
// meets a disk or device error, before it answers the request. It shows
// the error in a window and lets the user retry the request (R) or cancel
// it (Esc); the help key shows help 308.
#pragma once

#include <cstdint>

#include "pc/cpu/interrupt_services.h"

namespace mv {

inline constexpr int16_t CriticalErrorHelp = 308;
// The one answer the handler gives DOS: try the request again.
inline constexpr uint8_t CriticalErrorRetry = 1;

// Start-up step 1: the handler of interrupt 24h for the whole run (DOS
// takes it back when the program ends).
void InstallCriticalErrorHandler();

// Start-up, once the help file's place is known: keeps the text of help
// 308 in memory, as DOS allows no file services inside the handler.
void KeepCriticalErrorHelp();

// The handler, with DOS's error code (DI's low byte), device word (AX) and
// device header (BP:SI, not used). Answers CriticalErrorRetry; after Esc
// it sets CriticalErrorCancelled and does not return: the failing request
// comes back to the program failed, with the carry set.
uint8_t CriticalErrorHandler(uint8_t errorCode, uint16_t deviceWord, pc::FarAddress deviceHeader);

}  // namespace mv
