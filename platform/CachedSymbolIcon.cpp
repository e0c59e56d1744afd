/*
 * Builds icons that draw from picture files of an earlier run and turn to the icon theme only on a
 * miss. A request for the normal look goes from pixmap() to keptPicture(), which tries the
 * pictures in memory and then the file; when both fail, theme() supplies the drawing and keep()
 * puts it in both places. encoded() and decoded() settle the bytes of a file. key() folds the
 * theme, its index times and the text colour into the file name, so a changed theme leads to other
 * files instead of stale pictures.
 */
#include "platform/CachedSymbolIcon.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "base/Files.h"
#include "platform/SymbolIcons.h"

namespace quorvel {

namespace {

namespace fs = std::filesystem;

// The modification times of the current themes' indexes, where they are found.
QString themeIndexTimes() {
    // Only file times are gathered here; the indexes are not parsed, which would cost the very
    // read the cache avoids. An edited index gives another string and with it another key.
    QString times;
    for (const QString& theme : {QIcon::themeName(), QIcon::fallbackThemeName()}) {
        for (const QString& folder : QIcon::themeSearchPaths()) {
            const QFileInfo index(folder + QLatin1Char('/') + theme +
                                  QStringLiteral("/index.theme"));
            if (index.isFile()) {
                times +=
                    QString::number(index.lastModified().toMSecsSinceEpoch()) + QLatin1Char(';');
            }
        }
    }
    return times;
}

// Draws from the kept picture of each size when there is one, else from the theme, keeping what
// the theme drew. Only the normal look is kept; the others come from the theme.
class CachedIconEngine : public QIconEngine {
public:
    CachedIconEngine(QString symbol, fs::path folder, QString key)
        : symbol_(std::move(symbol)), folder_(std::move(folder)), key_(std::move(key)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPixmap drawn = pixmap(rect.size(), mode, state);
        // The picture keeps its own size and is centred: one of 16x16 in a 24x24 rectangle at the
        // origin starts at 4,4.
        QRect target(QPoint(0, 0), drawn.size());
        target.moveCenter(rect.center());
        painter->drawPixmap(target, drawn);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (mode != QIcon::Normal || state != QIcon::Off) return theme().pixmap(size, mode, state);
        if (const QPixmap* kept = keptPicture(size)) return *kept;
        QPixmap drawn = theme().pixmap(size, mode, state);
        keep(size, drawn);
        return drawn;
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // Follows the same condition as pixmap(), so the size reported is that of the kept picture
        // that would be drawn.
        if (mode == QIcon::Normal && state == QIcon::Off) {
            if (const QPixmap* kept = keptPicture(size)) return kept->size();
        }
        return theme().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return theme().availableSizes(mode, state);
    }
    QString iconName() override { return theme().name(); }
    QIconEngine* clone() const override {
        // The copy takes over what is already loaded, so it need not go back to the files or the
        // theme for it. From then on the two fill their own maps.
        auto* copy = new CachedIconEngine(symbol_, folder_, key_);
        copy->theme_ = theme_;
        copy->pictures_ = pictures_;
        return copy;
    }
    QString key() const override { return QStringLiteral("quorvel-cached-symbol"); }
    // A fixed answer, as asking theme() here would create the theme's icon even when the kept
    // pictures are enough.
    bool isNull() override { return false; }

private:
    const QIcon& theme() {
        // Created on first need, so a start served wholly by kept pictures never asks for the
        // theme's icon.
        if (!theme_) theme_ = SymbolIcons::icon(symbol_);
        return *theme_;
    }

    fs::path fileFor(const QSize& size) const {
        // A 16x16 picture is stored as the key followed by "-16x16.pixels". The size is the one
        // asked for, which may differ from that of the picture inside.
        return folder_ / QStringLiteral("%1-%2x%3.pixels")
                             .arg(key_)
                             .arg(size.width())
                             .arg(size.height())
                             .toStdString();
    }

    // The pointer leads into pictures_ and stays valid as more sizes are added, because a std::map
    // does not move its elements. A file that cannot be read or decoded counts as no picture.
    const QPixmap* keptPicture(const QSize& size) {
        const std::pair wanted{size.width(), size.height()};
        if (auto found = pictures_.find(wanted); found != pictures_.end()) return &found->second;
        std::optional<QImage> picture;
        try {
            const std::string bytes = files::readWhole(fileFor(size), "the icon cache");
            picture = CachedSymbolIcon::decoded(bytes);
        } catch (const std::exception&) {
        }
        if (!picture) return nullptr;
        return &pictures_.emplace(wanted, QPixmap::fromImage(*picture)).first->second;
    }

    // A picture that cannot be kept is no error: the next start reads the theme again.
    void keep(const QSize& size, const QPixmap& drawn) {
        // Memory comes first and takes even a null picture, so the theme is not asked again for
        // that size in this run. A null one is not written to disk.
        pictures_.emplace(std::pair{size.width(), size.height()}, drawn);
        if (drawn.isNull()) return;
        try {
            files::replaceAtomically(fileFor(size), CachedSymbolIcon::encoded(drawn.toImage()),
                                     0644, "the icon cache");
        } catch (const std::exception&) {
        }
    }

    QString symbol_;
    fs::path folder_;
    QString key_;
    std::optional<QIcon> theme_;
    std::map<std::pair<int, int>, QPixmap> pictures_;
};

constexpr std::size_t headerBytes = 8;
constexpr std::uint32_t largestSide = 1024;

void appendLittleEndian(std::string& out, std::uint32_t value) {
    // The cast keeps the lowest byte of each shifted value: 300 is written as 2C 01 00 00 in
    // hexadecimal.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

std::uint32_t littleEndianAt(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Starts at the highest byte, so 2C 01 00 00 gives 300 again. Without the cast to unsigned
    // char, a byte from 80 hexadecimal up could be extended with its sign and spoil the higher
    // bits. The caller makes sure that four bytes are there.
    for (int k = 3; k >= 0; --k) value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
    return value;
}

}  // namespace

std::string CachedSymbolIcon::encoded(const QImage& image) {
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::string out;
    // Each pixel takes 4 bytes in this format, so a 16x16 picture makes 8 + 64 * 16 = 1032 bytes.
    const auto rowBytes = static_cast<std::size_t>(pixels.width()) * 4;
    out.reserve(headerBytes + rowBytes * static_cast<std::size_t>(pixels.height()));
    appendLittleEndian(out, static_cast<std::uint32_t>(pixels.width()));
    appendLittleEndian(out, static_cast<std::uint32_t>(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y) {
        out.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), rowBytes);
    }
    return out;
}

std::optional<QImage> CachedSymbolIcon::decoded(std::string_view bytes) {
    if (bytes.size() < headerBytes) return std::nullopt;
    const std::uint32_t width = littleEndianAt(bytes, 0);
    const std::uint32_t height = littleEndianAt(bytes, 4);
    // Checked before any size is computed or memory reserved: with both sides at most 1024, the
    // pixels come to no more than 4 MiB and the product below cannot overflow.
    if (width == 0 || height == 0 || width > largestSide || height > largestSide) {
        return std::nullopt;
    }
    const std::size_t rowBytes = std::size_t{width} * 4;
    // The length must match exactly, so a file cut short or with extra bytes is refused, and the
    // copies below stay within the input.
    if (bytes.size() != headerBytes + rowBytes * height) return std::nullopt;
    QImage image(static_cast<int>(width), static_cast<int>(height),
                 QImage::Format_ARGB32_Premultiplied);
    for (std::uint32_t y = 0; y < height; ++y) {
        // Copied row by row through scanLine(), which leaves the placing of rows to QImage.
        std::memcpy(image.scanLine(static_cast<int>(y)), bytes.data() + headerBytes + rowBytes * y,
                    rowBytes);
    }
    return image;
}

QString CachedSymbolIcon::key(const QString& symbol) {
    // Grey stands in when there is no application object to take a palette from.
    const QColor text = qGuiApp ? qGuiApp->palette().color(QPalette::WindowText) : QColor(Qt::gray);
    const QString source = QStringList{symbol,
                                       SymbolIcons::themeNames(symbol).join(QLatin1Char(',')),
                                       QIcon::themeName(),
                                       QIcon::fallbackThemeName(),
                                       QIcon::themeSearchPaths().join(QLatin1Char(':')),
                                       themeIndexTimes(),
                                       text.name(QColor::HexArgb)}
                               .join(QLatin1Char('|'));
    // The first 20 hexadecimal digits, 80 bits of the hash, keep file names short and free of
    // characters from theme names or paths.
    return QString::fromLatin1(
        QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha1).toHex().left(20));
}

QIcon CachedSymbolIcon::icon(const QString& symbol, const fs::path& folder) {
    // The key is worked out once, here; an icon made before a theme change goes on using its old
    // key. QIcon takes ownership of the engine.
    return QIcon(new CachedIconEngine(symbol, folder, key(symbol)));
}

}  // namespace quorvel
