/*
 * Turns a symbol name into a QIcon by walking that symbol's list of theme names and taking the
 * first one the theme has, with a drawn rounded square as the last resort. The lookup can run at
 * once through icon(), or be put off by iconOnFirstUse(), whose engine calls icon() when Qt first
 * asks it for pixels, a size or a name. The table is constant and shared by the lookups; the only
 * changing state here is the icon that a deferred engine keeps once it has found it.
 */
#include "platform/SymbolIcons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include "platform/IconTheme.h"

namespace quorvel {

namespace {

struct Entry {
    const char* symbol;
    // An initializer_list only points at its elements. These arrays live as long as the static
    // table because they are written directly in its initializer; an Entry filled in from a
    // function's local list would be left pointing at dead memory.
    std::initializer_list<const char*> themeNames;
};

// Symbolic (monochrome) icons first, as they sit best beside text; then the plain standard names,
// which every complete theme has.
const Entry table[] = {
    // The symbols a profile can carry.
    {"briefcase",
     {"emblem-documents-symbolic", "x-office-document-symbolic", "applications-office",
      "x-office-document"}},
    {"graduationcap",
     {"applications-science-symbolic", "applications-education", "applications-science"}},
    {"play.tv", {"tv-symbolic", "video-display-symbolic", "video-display"}},
    {"gamecontroller",
     {"input-gaming-symbolic", "applications-games-symbolic", "input-gaming",
      "applications-games"}},
    {"paintbrush", {"applications-graphics-symbolic", "applications-graphics"}},
    {"house", {"user-home-symbolic", "go-home-symbolic", "user-home", "go-home"}},
    {"music.note",
     {"emblem-music-symbolic", "audio-x-generic-symbolic", "audio-x-generic",
      "applications-multimedia"}},
    {"hammer",
     {"applications-engineering-symbolic", "applications-engineering", "applications-development"}},
    {"book", {"accessories-dictionary-symbolic", "accessories-dictionary", "help-contents"}},
    {"airplane",
     {"airplane-mode-symbolic", "emoji-travel-symbolic", "airplane-mode", "applications-internet"}},
    {"star", {"starred-symbolic", "emblem-favorite-symbolic", "starred", "emblem-favorite"}},
    {"dock.rectangle",
     {"preferences-desktop-apps-symbolic", "view-app-grid-symbolic", "user-desktop-symbolic",
      "user-desktop"}},

    // Menus, buttons, tabs and placeholders.
    {"checkmark",
     {"object-select-symbolic", "emblem-ok-symbolic", "object-select", "emblem-default"}},
    {"checkmark.circle.fill", {"emblem-ok-symbolic", "emblem-default-symbolic", "emblem-default"}},
    {"gearshape",
     {"emblem-system-symbolic", "preferences-system-symbolic", "emblem-system",
      "preferences-system"}},
    {"questionmark",
     {"dialog-question-symbolic", "help-faq-symbolic", "dialog-question", "help-faq"}},
    {"questionmark.circle",
     {"help-browser-symbolic", "system-help-symbolic", "help-browser", "help-contents"}},
    {"questionmark.app.dashed",
     {"dialog-question-symbolic", "application-x-executable-symbolic", "dialog-question",
      "application-x-executable"}},
    {"folder.badge.questionmark", {"folder-visiting-symbolic", "folder-symbolic", "folder"}},
    {"info.circle",
     {"help-about-symbolic", "dialog-information-symbolic", "help-about", "dialog-information"}},
    {"exclamationmark.triangle", {"dialog-warning-symbolic", "dialog-warning"}},
    {"plus", {"list-add-symbolic", "list-add"}},
    {"plus.square.on.square", {"edit-copy-symbolic", "list-add-symbolic", "edit-copy", "list-add"}},
    {"power",
     {"system-shutdown-symbolic", "application-exit-symbolic", "system-shutdown",
      "application-exit"}},
    {"arrow.clockwise", {"view-refresh-symbolic", "view-refresh"}},
    {"arrow.counterclockwise",
     {"edit-undo-symbolic", "document-revert-symbolic", "edit-undo", "document-revert"}},
    {"arrow.triangle.swap",
     {"emblem-synchronizing-symbolic", "media-playlist-repeat-symbolic", "view-refresh"}},
    {"arrow.up.forward.app", {"go-jump-symbolic", "send-to-symbolic", "go-jump"}},
    {"arrow.down.circle", {"go-down-symbolic", "folder-download-symbolic", "go-down"}},
    {"clock.arrow.circlepath", {"document-open-recent-symbolic", "document-open-recent"}},
    {"square.and.arrow.up", {"document-send-symbolic", "send-to-symbolic", "document-send"}},
    {"square.and.arrow.down", {"document-open-symbolic", "document-open"}},
    {"rectangle.stack", {"view-continuous-symbolic", "view-paged-symbolic", "view-list"}},
    {"list.bullet.rectangle", {"view-list-bullet-symbolic", "view-list-symbolic", "view-list"}},
    {"sidebar.left", {"sidebar-show-symbolic", "view-dual-symbolic", "view-dual"}},
    {"square.grid.2x2.fill", {"view-app-grid-symbolic", "view-grid-symbolic", "view-grid"}},
    {"display.2", {"video-joined-displays-symbolic", "video-display-symbolic", "video-display"}},
    {"menubar.rectangle",
     {"video-single-display-symbolic", "video-display-symbolic", "video-display"}},
    {"computermouse", {"input-mouse-symbolic", "input-mouse"}},
    {"computermouse.fill", {"input-mouse-symbolic", "input-mouse"}},
    {"play.circle", {"media-playback-start-symbolic", "media-playback-start"}},
    {"lock.shield",
     {"security-high-symbolic", "channel-secure-symbolic", "preferences-system-privacy-symbolic",
      "security-high"}},
    {"envelope",
     {"mail-unread-symbolic", "mail-message-new-symbolic", "mail-unread", "mail-message-new"}},
    {"star.circle", {"starred-symbolic", "emblem-favorite-symbolic", "starred", "emblem-favorite"}},
    {"globe",
     {"web-browser-symbolic", "network-workgroup-symbolic", "web-browser",
      "applications-internet"}},
    {"app.dashed", {"application-x-executable-symbolic", "application-x-executable"}},
    {"app.fill", {"application-x-executable-symbolic", "application-x-executable"}},

    // The maker's other apps in the more-apps list.
    {"note.text",
     {"accessories-text-editor-symbolic", "text-x-generic-symbolic", "accessories-text-editor"}},
    {"doc.on.clipboard", {"edit-paste-symbolic", "edit-paste"}},
    {"internaldrive", {"drive-harddisk-symbolic", "drive-harddisk"}},
    {"timer", {"alarm-symbolic", "preferences-system-time-symbolic", "appointment-soon"}},
};

// Compares exactly, case included, from the top of the table, so with a repeated symbol the
// earlier row would win. The pointer leads into the static table: it stays valid for the whole run
// and must not be deleted. Null means the symbol is not listed.
const Entry* entryFor(const QString& symbol) {
    for (const Entry& entry : table) {
        if (symbol == QLatin1String(entry.symbol)) return &entry;
    }
    return nullptr;
}

// Drawn at whatever size is asked, in the palette's text colour, so it fits beside theme icons.
class NeutralIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // Reading the palette at each paint lets the square follow a change of colour scheme.
        // Without an application object there is no palette to ask, hence the fixed gray.
        QColor colour = qGuiApp ? qGuiApp->palette().color(QPalette::WindowText) : QColor(Qt::gray);
        if (mode == QIcon::Disabled) colour.setAlphaF(0.4f);
        // The shorter side sets all measures, so the shape stays square in an oblong rect. For
        // 24x24 the pen is 2 wide, the square 18x18 and the corner radius about 4. At 10x10 the
        // pen would be 0.83, so it is raised to 1 to keep the outline visible. The quarter left
        // around the square holds the outer half of the stroke.
        const qreal side = std::min(rect.width(), rect.height());
        const qreal pen = std::max<qreal>(1.0, side / 12.0);
        QRectF square(0, 0, side * 0.75, side * 0.75);
        square.moveCenter(QRectF(rect).center());
        // The painter belongs to the caller, so its pen, brush and render hints must come back
        // unchanged.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(colour, pen));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(square, side * 0.17, side * 0.17);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        // A new QPixmap starts with undefined contents, so without this fill the area around the
        // outline could show garbage.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // The engine holds no state, so a fresh one is a full copy. The caller owns it.
    QIconEngine* clone() const override { return new NeutralIconEngine; }
    QString key() const override { return QStringLiteral("quorvel-neutral"); }
    bool isNull() override { return false; }
};

// Finds the symbol's icon only when it is first drawn or measured. Reading the icon theme's
// index is the slowest step before the event loop runs, and an icon shown at launch (the tray's)
// is not drawn before then anyway.
class FirstUseIconEngine : public QIconEngine {
public:
    explicit FirstUseIconEngine(QString symbol) : symbol_(std::move(symbol)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // Like the other overrides below, this hands the request to the icon that found() returns.
        // An override left out would fall back to QIconEngine's own behaviour, which knows nothing
        // of the icon inside.
        found().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return found().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return found().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return found().availableSizes(mode, state);
    }
    QString iconName() override { return found().name(); }
    QIconEngine* clone() const override {
        auto* copy = new FirstUseIconEngine(symbol_);
        // A copy made after the lookup takes the result along and does not search the theme again.
        // A copy made before it starts empty and does its own lookup on first use.
        copy->icon_ = icon_;
        return copy;
    }
    QString key() const override { return QStringLiteral("quorvel-first-use"); }
    // Never null: the symbol's icon falls back to the neutral one.
    bool isNull() override { return false; }

private:
    const QIcon& found() {
        // Runs the lookup once and keeps the answer, the neutral icon included, so a name missing
        // at first use is not searched for again by this engine. It must call icon() and not
        // iconOnFirstUse(): the latter would wrap another deferred engine, which would wrap
        // another, without end.
        if (!icon_) icon_ = SymbolIcons::icon(symbol_);
        return *icon_;
    }

    QString symbol_;
    // Empty means not looked up yet, which is different from a lookup that ended in the neutral
    // icon.
    std::optional<QIcon> icon_;
};

}  // namespace

QStringList SymbolIcons::themeNames(const QString& symbol) {
    QStringList names;
    // An unknown symbol skips the loop and gives an empty list. icon() relies on that: with no
    // names to try, it goes straight to the neutral icon.
    if (const Entry* entry = entryFor(symbol)) {
        for (const char* name : entry->themeNames) names << QString::fromLatin1(name);
    }
    return names;
}

bool SymbolIcons::isKnown(const QString& symbol) {
    // Tells only that the table has a row. The installed theme may still lack all of that row's
    // icons, and icon() then returns the neutral one for a known symbol too.
    return entryFor(symbol) != nullptr;
}

QStringList SymbolIcons::knownSymbols() {
    QStringList symbols;
    for (const Entry& entry : table) symbols << QString::fromLatin1(entry.symbol);
    return symbols;
}

QIcon SymbolIcons::icon(const QString& symbol) {
    // The theme has to be set up before the first hasThemeIcon() call, or the names would be
    // tested against a theme that is not ready.
    IconTheme::ensure();
    for (const QString& name : themeNames(symbol)) {
        // Each name is tested before it is fetched, so a miss moves on to the next name and does
        // not end as a blank icon. For "plus" that means list-add-symbolic, then list-add, then
        // the neutral square.
        if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    }
    return neutral();
}

QIcon SymbolIcons::iconOnFirstUse(const QString& symbol) {
    // QIcon takes ownership of the engine and deletes it with the last copy that shares it.
    // Nothing is read from the theme here.
    return QIcon(new FirstUseIconEngine(symbol));
}

QIcon SymbolIcons::neutral() {
    return QIcon(new NeutralIconEngine);
}

}  // namespace quorvel
