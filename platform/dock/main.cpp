// The stand-in Dock: shows the Dock's preferences as a strip of tiles at the edge of the primary
// screen. It reads its preferences once, at start, so a changed layout shows after a restart
// (`killall Dock`, then the keeper starts it again), as with the Dock it stands in for.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

#include "DockWindow.h"
#include "core/dock/DockKey.h"
#include "core/dock/PlistCoding.h"
#include "core/switching/FilePreferencesStore.h"

namespace {

// The folder the switcher writes: QUORVEL_PREFERENCES_DIR, else ~/Library/Preferences.
QString preferencesFile() {
    const std::filesystem::path folder = quorvel::FilePreferencesStore::defaultFolder();
    return QString::fromStdString(folder.string()) + QLatin1Char('/') +
           QString::fromLatin1(quorvel::DockKey::domain.data(), quorvel::DockKey::domain.size()) +
           QStringLiteral(".plist");
}

// An absent file is an empty domain, as for the preferences system. A file that cannot be read
// leaves the Dock empty too, but says why.
quorvel::DockLayout readLayout(const QString& path) {
    if (!QFileInfo::exists(path)) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Dock: cannot read %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return {};
    }
    const QByteArray bytes = file.readAll();
    try {
        return quorvel::DockLayout(quorvel::PlistCoding::domain(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size())));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Dock: cannot read %s: %s\n", qPrintable(path), error.what());
        return {};
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dock"));
    QApplication::setQuitOnLastWindowClosed(false);

    quorvel::DockWindow window(readLayout(preferencesFile()));
    window.place();
    // A Dock that hides itself stays unmapped: it reserves nothing and does not show.
    if (!window.hidesItself()) window.show();
    // A window manager may only take the type and strut once the window is mapped.
    window.place();

    auto follow = [&window](QScreen* screen) {
        if (!screen) return;
        QObject::connect(screen, &QScreen::geometryChanged, &window, &quorvel::DockWindow::place,
                         Qt::UniqueConnection);
        window.place();
    };
    follow(QGuiApplication::primaryScreen());
    QObject::connect(&app, &QGuiApplication::primaryScreenChanged, &window, follow);
    return app.exec();
}
