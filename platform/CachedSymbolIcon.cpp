#include "platform/CachedSymbolIcon.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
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
        auto* copy = new CachedIconEngine(symbol_, folder_, key_);
        copy->theme_ = theme_;
        copy->pictures_ = pictures_;
        return copy;
    }
    QString key() const override { return QStringLiteral("quorvel-cached-symbol"); }
    bool isNull() override { return false; }

private:
    const QIcon& theme() {
        if (!theme_) theme_ = SymbolIcons::icon(symbol_);
        return *theme_;
    }

    fs::path fileFor(const QSize& size) const {
        return folder_ / QStringLiteral("%1-%2x%3.png")
                             .arg(key_)
                             .arg(size.width())
                             .arg(size.height())
                             .toStdString();
    }

    const QPixmap* keptPicture(const QSize& size) {
        const std::pair wanted{size.width(), size.height()};
        if (auto found = pictures_.find(wanted); found != pictures_.end()) return &found->second;
        QPixmap picture;
        if (!picture.load(QString::fromStdString(fileFor(size).string()), "PNG")) return nullptr;
        return &pictures_.emplace(wanted, picture).first->second;
    }

    // A picture that cannot be kept is no error: the next start reads the theme again.
    void keep(const QSize& size, const QPixmap& drawn) {
        pictures_.emplace(std::pair{size.width(), size.height()}, drawn);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (drawn.isNull() || !buffer.open(QIODevice::WriteOnly) || !drawn.save(&buffer, "PNG")) {
            return;
        }
        try {
            files::replaceAtomically(fileFor(size),
                                     std::string_view(bytes.constData(), bytes.size()), 0644,
                                     "the icon cache");
        } catch (const std::exception&) {
        }
    }

    QString symbol_;
    fs::path folder_;
    QString key_;
    std::optional<QIcon> theme_;
    std::map<std::pair<int, int>, QPixmap> pictures_;
};

}  // namespace

QString CachedSymbolIcon::key(const QString& symbol) {
    const QColor text = qGuiApp ? qGuiApp->palette().color(QPalette::WindowText) : QColor(Qt::gray);
    const QString source = QStringList{symbol,
                                       SymbolIcons::themeNames(symbol).join(QLatin1Char(',')),
                                       QIcon::themeName(),
                                       QIcon::fallbackThemeName(),
                                       QIcon::themeSearchPaths().join(QLatin1Char(':')),
                                       themeIndexTimes(),
                                       text.name(QColor::HexArgb)}
                               .join(QLatin1Char('|'));
    return QString::fromLatin1(
        QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha1).toHex().left(20));
}

QIcon CachedSymbolIcon::icon(const QString& symbol, const fs::path& folder) {
    return QIcon(new CachedIconEngine(symbol, folder, key(symbol)));
}

}  // namespace quorvel
