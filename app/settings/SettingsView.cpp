/*
 * Fills a tab widget from a fixed table and ties the shown tab to the store in both directions. A
 * user's pick goes from currentChanged to setTab(), whose tabChanged signal leads to
 * showStoredTab(). Ids and positions are matched through SettingsTabStore::tabs().
 */
#include "app/settings/SettingsView.h"

#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/model/ModelText.h"
#include "app/settings/GeneralSettings.h"
#include "app/settings/RowSettings.h"
#include "app/settings/ScrollSettings.h"
#include "app/settings/SettingsTabStore.h"
#include "app/views/PlainText.h"
#include "platform/SymbolIcons.h"

namespace quorvel {

namespace {

struct TabInfo {
    const char* id;
    const char* title;
    const char* symbol;
};

// Must keep the order of SettingsTabStore::tabs(), as indexes are translated through that list:
// index 2 is "displays" in both.
constexpr TabInfo tabTable[] = {
    {SettingsTabStore::general, "General", "gearshape"},
    {SettingsTabStore::rows, "Rows", "rectangle.stack"},
    {SettingsTabStore::displays, "Displays", "display.2"},
    {SettingsTabStore::scrolling, "Scrolling", "computermouse"},
};

}  // namespace

SettingsView::SettingsView(Tabs tabs, QWidget* parent)
    : QWidget(parent), store_(tabs.store), tabs_(new QTabWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(tabs_);
    for (const TabInfo& info : tabTable) {
        const QString id = QString::fromLatin1(info.id);
        QWidget* content = nullptr;
        if (id == QLatin1String(SettingsTabStore::general)) {
            content = new GeneralSettings(tabs.model, tabs.opener);
        } else if (id == QLatin1String(SettingsTabStore::rows)) {
            content = new RowSettings(tabs.model);
        } else if (id == QLatin1String(SettingsTabStore::displays) && tabs.makeDisplays) {
            content = tabs.makeDisplays();
        } else if (id == QLatin1String(SettingsTabStore::scrolling) && tabs.scrolling) {
            content = new ScrollSettings(tabs.model, *tabs.scrolling, tabs.opener);
        }
        // An empty page holds the place, so the tabs after it keep their indexes.
        if (!content) content = new QWidget;
        content->setObjectName(id);
        tabs_->addTab(content, SymbolIcons::icon(QString::fromLatin1(info.symbol)),
                      PlainText::escapingMnemonics(ModelText::localized(info.title)));
    }
    // Comes before the connection below, so neither adding the tabs nor this first selection is
    // stored as a pick.
    showStoredTab();
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        const QStringList ids = SettingsTabStore::tabs();
        if (index >= 0 && index < ids.size()) store_.setTab(ids[index]);
    });
    connect(&store_, &SettingsTabStore::tabChanged, this, &SettingsView::showStoredTab);
}

QString SettingsView::selectedTab() const {
    // value() gives an empty string when no tab is current and the index is -1.
    return SettingsTabStore::tabs().value(tabs_->currentIndex());
}

QWidget* SettingsView::page(const QString& id) const {
    const qsizetype index = SettingsTabStore::tabs().indexOf(id);
    return index < 0 ? nullptr : tabs_->widget(static_cast<int>(index));
}

void SettingsView::showStoredTab() {
    // Showing a tab someone else chose is not the user's choice: it writes nothing.
    const QSignalBlocker blocker(tabs_);
    // tab() returns only ids from tabs(), so indexOf() finds a match here.
    tabs_->setCurrentIndex(static_cast<int>(SettingsTabStore::tabs().indexOf(store_.tab())));
}

void SettingsView::showEvent(QShowEvent* event) {
    // Reads the store again on each show, which also catches a stored value changed without a
    // tabChanged signal.
    showStoredTab();
    QWidget::showEvent(event);
}

}  // namespace quorvel
