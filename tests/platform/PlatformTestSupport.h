/*
 * Builds the on-disk fixtures the platform tests run against: plain files, property lists and
 * whole application bundles. makeBundle turns a BundleSpec into an Info.plist by way of writePlist
 * and adds an executable beside it; the plist and the default shell script both end in writeFile,
 * which creates the parent folders. ensureGuiApp stands apart from these: tests call it before
 * using code that needs Qt's application object.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/dock/PlistCoding.h"
#include "core/dock/PlistValue.h"

namespace quorvel::test {

// The application object Qt's GUI classes need, made once per test program.
inline void ensureGuiApp() {
    // Qt allows one application object per process, so a later call keeps the one that exists.
    if (QCoreApplication::instance()) return;
    // QGuiApplication holds on to argc and argv for its whole life, so they must be static; plain
    // locals would dangle once this function returns.
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("write");
    file.write(bytes);
}

inline void writePlist(const QString& path, const DomainDictionary& values, bool binary = true) {
    const std::vector<std::uint8_t> bytes =
        binary ? PlistCoding::binaryData(values) : PlistCoding::xmlData(values);
    writeFile(path, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                               static_cast<qsizetype>(bytes.size())));
}

struct BundleSpec {
    QString name;                     // folder name without ".app"
    QString identifier;               // empty: no CFBundleIdentifier
    QString executable;               // empty: the name
    QString program;                  // a file copied as the executable; empty: a shell script
    std::optional<QString> iconFile;  // CFBundleIconFile
    bool binary = true;               // Info.plist format
};

// Makes `<folder>/<name>.app` and returns its path.
inline QString makeBundle(const QString& folder, const BundleSpec& spec) {
    const QString bundle = folder + QLatin1Char('/') + spec.name + QStringLiteral(".app");
    const QString executable = spec.executable.isEmpty() ? spec.name : spec.executable;
    DomainDictionary info;
    if (!spec.identifier.isEmpty()) {
        info["CFBundleIdentifier"] = PlistValue::string(spec.identifier.toStdString());
    }
    info["CFBundleName"] = PlistValue::string(spec.name.toStdString());
    info["CFBundleExecutable"] = PlistValue::string(executable.toStdString());
    if (spec.iconFile) info["CFBundleIconFile"] = PlistValue::string(spec.iconFile->toStdString());
    writePlist(bundle + QStringLiteral("/Contents/Info.plist"), info, spec.binary);

    const QString target = bundle + QStringLiteral("/Contents/MacOS/") + executable;
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (spec.program.isEmpty()) {
        writeFile(target, "#!/bin/sh\nexit 0\n");
    } else {
        // QFile::copy refuses to overwrite, so an executable left by an earlier call has to go
        // first.
        QFile::remove(target);
        QFile::copy(spec.program, target);
    }
    // Adds the execute bits to whatever the file already has. A script fresh from writeFile has
    // none and could not be started.
    QFile::setPermissions(
        target, QFile::permissions(target) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return bundle;
}

}  // namespace quorvel::test
