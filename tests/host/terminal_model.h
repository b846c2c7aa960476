// A small model of a terminal for the renderer tests: it reads the bytes a
// renderer sends (CUP, CUF, ED 2, SGR, DECTCEM, DECSCUSR, UTF-8 text, or
// ISO-8859-1 or ASCII text with the DEC graphics set designated in G0) and
// keeps the screen they produce, so tests check what a terminal would show
// rather than the exact bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/renderer.h"
#include "host/text_encoding.h"

namespace hosttest {

class TerminalModel final : public host::ByteSink {
public:
    TerminalModel(int columns, int rows, host::TextEncoding encoding = host::TextEncoding::Utf8);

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
    bool decGraphics = false;         // G0 is the DEC special graphics set

private:
    void Sequence(const std::string& parameters, char intermediate, char final);
    void Put(char32_t c);
    void PutNarrow(unsigned char b);

    int columns_;
    int rows_;
    host::TextEncoding encoding_;
    std::vector<Cell> cells_;
    std::string sgr_;
    // Parser state across writes.
    enum class State { Text, Escape, Csi, Designate } state_ = State::Text;
    std::string parameters_;
    char intermediate_ = 0;
    char32_t pending_ = 0;
    int pendingBytes_ = 0;
};

}  // namespace hosttest
