/*
 * Maps window identifiers to what is needed to build each window. The constructor enters four
 * defaults with placeholder content, registerWindow() replaces or adds entries, and spec() looks
 * them up.
 */
#include "app/shell/WindowRegistry.h"

#include <QWidget>

#include "app/model/ModelText.h"

namespace quorvel {

using ModelText::localized;

WindowRegistry::WindowRegistry() {
    registerWindow(QStringLiteral("welcome"),
                   {localized("Welcome to Quorvel"), {540, 400}, false, {}, &placeholder});
    registerWindow(QStringLiteral("help"),
                   {localized("Quorvel Help"), {800, 560}, true, {}, &placeholder});
    registerWindow(QStringLiteral("settings"),
                   {localized("Quorvel Settings"), {660, 580}, false, {}, &placeholder});
    // The profiles window's title is the product's name in every language.
    registerWindow(QString::fromLatin1(mainWindow),
                   {QStringLiteral("Quorvel"), {980, 640}, true, {760, 480}, &placeholder});
}

void WindowRegistry::registerWindow(const QString& id, WindowSpec spec) {
    // Inserting overwrites an entry and may move the others, so a reference from spec() must not
    // be kept across a registration.
    specs_.insert(id, std::move(spec));
}

const WindowSpec& WindowRegistry::spec(const QString& id) const {
    auto found = specs_.constFind(id);
    if (found != specs_.constEnd()) return *found;
    // Dereferenced without a test: the constructor has registered this entry, and the class has no
    // way to remove one.
    return *specs_.constFind(QString::fromLatin1(mainWindow));
}

QWidget* WindowRegistry::placeholder() {
    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("placeholder"));
    return widget;
}

}  // namespace quorvel
