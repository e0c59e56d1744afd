/*
 * Builds one empty named page per row of a fixed table and keeps the selected tab in step with the
 * user defaults. A tab change by the user is written to the settings, and showing the view reads
 * them back, so a value stored elsewhere in the meantime takes effect. Identifiers are turned into
 * tab positions by their place in the table.
 */
#include "app/shell/SettingsView.h"

#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/model/ModelText.h"
#include "app/model/UserDefaults.h"
#include "app/views/PlainText.h"

namespace quorvel {

namespace {

struct Tab {
    const char* id;
    const char* title;
};

// Row order is tab order: tabs() and the pages are both built from it, so an index means the same
// in each.
constexpr Tab tabTable[] = {
    {"general", "General"},
    {"rows", "Rows"},
    {"displays", "Displays"},
    {"scrolling", "Scrolling"},
};

}  // namespace

QStringList SettingsView::tabs() {
    QStringList ids;
    for (const Tab& tab : tabTable) ids.append(QString::fromLatin1(tab.id));
    return ids;
}

SettingsView::SettingsView(QWidget* parent) : QWidget(parent), tabs_(new QTabWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    for (const Tab& tab : tabTable) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(tab.id));
        tabs_->addTab(page, PlainText::escapingMnemonics(ModelText::localized(tab.title)));
    }
    // Selected before the connection below is made, so restoring the stored tab writes nothing.
    tabs_->setCurrentIndex(std::max<qsizetype>(0, tabs().indexOf(storedTab())));
    connect(tabs_, &QTabWidget::currentChanged, this, [](int index) {
        const QStringList ids = tabs();
        // The index is -1 when no tab is current.
        if (index < 0 || index >= ids.size()) return;
        QSettings defaults = UserDefaults::open();
        // Skips the write when the tab was changed to match the settings, as showEvent does.
        if (defaults.value(QString::fromLatin1(tabKey)).toString() != ids[index]) {
            defaults.setValue(QString::fromLatin1(tabKey), ids[index]);
            UserDefaults::write(defaults);
        }
    });
}

QString SettingsView::storedTab() {
    const QString stored = UserDefaults::open().value(QString::fromLatin1(tabKey)).toString();
    // A stored value that names no tab, or none at all, gives the default.
    return tabs().contains(stored) ? stored : QString::fromLatin1(defaultTab);
}

QString SettingsView::selectedTab() const {
    return tabs().value(tabs_->currentIndex());
}

void SettingsView::selectTab(const QString& id) {
    const qsizetype index = tabs().indexOf(id);
    const QString chosen = index < 0 ? QString::fromLatin1(defaultTab) : id;
    UserDefaults::open().setValue(QString::fromLatin1(tabKey), chosen);
    // An unknown identifier has index -1, raised to 0, which is the default tab's row.
    tabs_->setCurrentIndex(static_cast<int>(std::max<qsizetype>(0, index)));
}

QWidget* SettingsView::page(const QString& id) const {
    const qsizetype index = tabs().indexOf(id);
    return index < 0 ? nullptr : tabs_->widget(static_cast<int>(index));
}

void SettingsView::showEvent(QShowEvent* event) {
    // The bars' menus store the tab to show before they open the window, which may exist
    // already.
    const qsizetype index = tabs().indexOf(storedTab());
    tabs_->setCurrentIndex(static_cast<int>(std::max<qsizetype>(0, index)));
    QWidget::showEvent(event);
}

}  // namespace quorvel
