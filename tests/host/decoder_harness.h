// Helpers for the key decoder tests: events written as short strings, and
// byte runs fed whole or one byte at a time.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "host/key_decoder.h"
#include "pc/host_interface.h"

namespace hosttest {

using namespace std::chrono_literals;

// "Up", "A+Shift", "Esc+Alt", "Char 82", "Mouse +2,-1 released L held R".
std::string Describe(const host::InputEvent& event);
std::vector<std::string> Describe(const std::vector<host::InputEvent>& events);

std::string Key(host::PcKey key, uint8_t modifiers = 0);
std::string Char(uint8_t byte);
std::string Mouse(int columns, int rows, uint8_t released, uint8_t held);

// Feeds `bytes` at time 0, then lets every timeout pass.
std::vector<std::string> DecodeWhole(const std::string& bytes, host::TextEncoding text = host::TextEncoding::Utf8);
// Feeds `bytes` one byte per millisecond (well inside every timeout), then
// lets every timeout pass.
std::vector<std::string> DecodeByteByByte(const std::string& bytes, host::TextEncoding text = host::TextEncoding::Utf8);

}  // namespace hosttest
