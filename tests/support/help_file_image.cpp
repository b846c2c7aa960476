/*
 * Builds the image in one pass by growing the index and the texts side by side and joining them at
 * the end. The index size is fixed by the number of texts, so each offset, counted from the start
 * of the file, is known at once.
 */
#include "tests/support/help_file_image.h"

namespace mvtest {
namespace {

constexpr uint8_t kLineEnd = 0x0D;
constexpr uint8_t kTextEnd = 0xFF;
constexpr std::size_t kEntryBytes = 6;  // number (16 bits) and offset (32 bits)
constexpr std::size_t kLengthBytes = 2;

void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> HelpFileImage(const std::vector<std::pair<int16_t, std::vector<std::string>>>& texts) {
    const std::size_t indexBytes = kLengthBytes + kEntryBytes * texts.size();
    std::vector<uint8_t> body;
    std::vector<uint8_t> image;
    PutLittleEndian(image, static_cast<uint32_t>(indexBytes), 2);
    for (const auto& [number, lines] : texts) {
        PutLittleEndian(image, static_cast<uint16_t>(number), 2);
        // With a single text, indexBytes is 2 + 6 = 8, so its offset is 8; a second would start at
        // 14 plus the first one's length.
        PutLittleEndian(image, static_cast<uint32_t>(indexBytes + body.size()), 4);
        for (const std::string& line : lines) {
            body.insert(body.end(), line.begin(), line.end());
            body.push_back(kLineEnd);
        }
        body.push_back(kTextEnd);
    }
    image.insert(image.end(), body.begin(), body.end());
    return image;
}

}  // namespace mvtest
