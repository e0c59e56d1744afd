#pragma once

#include <QString>
#include <stdexcept>
#include <string>

namespace quorvel {

// A failure of one of the desktop services this layer stands in for.
class PlatformError : public std::runtime_error {
public:
    enum class Kind {
        missingInfoPlist,   // the folder has no Contents/Info.plist: not an application
        badInfoPlist,       // Info.plist exists but does not read as a dictionary
        missingExecutable,  // the bundle's executable is not there or cannot be run
        launchFailed,       // the executable could not be started
        notAvailable,       // the service does not work in this session (no X11, offscreen)
    };

    PlatformError(Kind kind, const QString& path, const QString& detail)
        : std::runtime_error(describe(kind, path, detail).toStdString()),
          kind_(kind),
          path_(path),
          detail_(detail) {}

    Kind kind() const { return kind_; }
    const QString& path() const { return path_; }
    const QString& detail() const { return detail_; }

private:
    static QString describe(Kind kind, const QString& path, const QString& detail) {
        QString what;
        switch (kind) {
            case Kind::missingInfoPlist:
                what = QStringLiteral("no Contents/Info.plist");
                break;
            case Kind::badInfoPlist:
                what = QStringLiteral("unreadable Info.plist");
                break;
            case Kind::missingExecutable:
                what = QStringLiteral("no executable");
                break;
            case Kind::launchFailed:
                what = QStringLiteral("could not start");
                break;
            case Kind::notAvailable:
                what = QStringLiteral("not available here");
                break;
        }
        QString text = path.isEmpty() ? what : path + QStringLiteral(": ") + what;
        return detail.isEmpty() ? text : text + QStringLiteral(" (") + detail + QStringLiteral(")");
    }

    Kind kind_;
    QString path_;
    QString detail_;
};

}  // namespace quorvel
