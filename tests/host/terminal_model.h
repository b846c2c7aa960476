// A small model of a terminal for the renderer tests: it reads the bytes a
// renderer sends (CUP, CUF, ED 2, SGR, DECTCEM, DECSCUSR, UTF-8 text) and
// keeps the screen they produce, so tests check what a terminal would show
// rather than the exact bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/renderer.h"

namespace hosttest {

class TerminalModel final : public host::ByteSink {
public:
    TerminalModel(int columns, int rows);

    void Write(const char* data, std::size_t size) override;

    struct Cell {
        char32_t character = U' ';
        std::string sgr;  // the SGR parameters in force when it was written, "" = default
    };
    const Cell& At(int row, int column) const { return cells_[row * columns_ + column]; }
    // The row as UTF-8 text.
    std::string Text(int row) const;

    int writes = 0;          // Write calls
    std::string lastOutput;  // bytes of the last Write
    std::size_t totalBytes = 0;
    int cursorRow = 0;
    int cursorColumn = 0;
    bool cursorVisible = true;
    int cursorStyle = -1;             // DECSCUSR parameter last set
    int linuxCursorSize = -1;         // CSI ? n c parameter last set
    std::vector<std::string> errors;  // anything the model did not expect

private:
    void Sequence(const std::string& parameters, char intermediate, char final);
    void Put(char32_t c);

    int columns_;
    int rows_;
    std::vector<Cell> cells_;
    std::string sgr_;
    // Parser state across writes.
    enum class State { Text, Escape, Csi } state_ = State::Text;
    std::string parameters_;
    char intermediate_ = 0;
    char32_t pending_ = 0;
    int pendingBytes_ = 0;
};

}  // namespace hosttest
