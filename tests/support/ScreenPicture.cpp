/*
 * Runs xwd on the root window, checks the header of the dump it prints and converts the pixels to
 * an RGB32 image. grab() takes header numbers through field() and splits pixels with channel(); it
 * checks sizes and format before it reads the first pixel.
 */
#include "tests/support/ScreenPicture.h"

#include <QByteArray>
#include <QProcess>
#include <bit>
#include <cstdint>

namespace quorvel::test::ScreenPicture {

namespace {

// The fields of an XWD file's header, each a 32-bit number written most significant byte first.
enum Field {
    // The values count 32-bit words, not bytes: bitsPerPixel, 11, begins at byte 44.
    headerSize = 0,
    pixmapDepth = 3,
    pixmapWidth = 4,
    pixmapHeight = 5,
    byteOrder = 7,
    bitsPerPixel = 11,
    bytesPerLine = 12,
    visualClass = 13,
    redMask = 14,
    greenMask = 15,
    blueMask = 16,
    colourCount = 19,
    fieldCount = 25,
};

std::uint32_t field(const QByteArray& file, Field which) {
    const auto* at = reinterpret_cast<const unsigned char*>(file.constData()) + 4 * which;
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 |
           at[3];
}

// One channel of a pixel, by its mask (8 bits wide at a depth of 24).
int channel(std::uint32_t pixel, std::uint32_t mask) {
    // With mask 0xFF00, pixel 0x123456 gives 0x3400, shifted down by 8 to 0x34. A zero mask has 32
    // trailing zeros, and a shift that wide is undefined, hence the test.
    return mask ? int((pixel & mask) >> std::countr_zero(mask)) & 0xFF : 0;
}

}  // namespace

QImage grab() {
    QProcess xwd;
    xwd.start(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent")});
    if (!xwd.waitForFinished(60000) || xwd.exitCode() != 0) return {};
    const QByteArray file = xwd.readAllStandardOutput();
    // field() checks no bounds, so the 25 words (100 bytes) must be there before its first call.
    if (file.size() < 4 * fieldCount) return {};

    const int width = int(field(file, pixmapWidth)), height = int(field(file, pixmapHeight));
    const int bytes = int(field(file, bitsPerPixel)) / 8;
    const qsizetype line = field(file, bytesPerLine);
    const bool trueColour = field(file, visualClass) == 4 || field(file, visualClass) == 5;
    // A colour table of 12 bytes an entry lies between header and pixels, even in true colour: a
    // header of 120 bytes and 256 colours put the first pixel at 120 + 3072 = 3192.
    const qsizetype start = qsizetype(field(file, headerSize)) + 12 * field(file, colourCount);
    // A line may be longer than its pixels, as rows can be padded, so rows are stepped by `line`
    // and never by width times bytes.
    if (field(file, pixmapDepth) != 24 || !trueColour || (bytes != 3 && bytes != 4) ||
        line < qsizetype(width) * bytes || file.size() < start + line * height) {
        return {};
    }
    const bool mostSignificantFirst = field(file, byteOrder) == 1;
    const std::uint32_t red = field(file, redMask), green = field(file, greenMask),
                        blue = field(file, blueMask);
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const unsigned char*>(file.constData()) + start + line * y;
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = 0;
            for (int i = 0; i < bytes; ++i) {
                // For 4 bytes, the first is shifted by 24 when the most significant comes first,
                // otherwise by 0.
                const int shift = mostSignificantFirst ? 8 * (bytes - 1 - i) : 8 * i;
                pixel |= std::uint32_t(row[x * bytes + i]) << shift;
            }
            out[x] = qRgb(channel(pixel, red), channel(pixel, green), channel(pixel, blue));
        }
    }
    return picture;
}

}  // namespace quorvel::test::ScreenPicture
