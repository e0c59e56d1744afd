#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "more-apps/MoreAppsConfig.h"
#include "more-apps/MoreAppsEntry.h"
#include "more-apps/MoreAppsLoader.h"

class QLabel;
class QVBoxLayout;

namespace quorvel {

class MoreAppsList;
class MoreAppsRow;
class PackageLocalization;

// The list of the maker's other apps as a grouped form: one row per entry, each opening the
// entry's page, then (for builds sold outside the App Store) the row that opens the maker's
// page of all Mac apps, and a footer that says where the links lead. Asks its list to refresh
// when first shown and follows it. Every feed text is drawn as plain text, and only addresses
// the feed rules allow are ever opened.
class MoreAppsListView : public QWidget {
    Q_OBJECT

public:
    using OpenURL = std::function<void(const QUrl&)>;

    // Makes its own list: the configuration, the loader (by default one that fetches nothing)
    // and the process's memory.
    explicit MoreAppsListView(const MoreAppsConfig& config, QWidget* parent = nullptr);
    MoreAppsListView(const MoreAppsConfig& config, MoreAppsLoader loader,
                     QWidget* parent = nullptr);
    MoreAppsListView(const MoreAppsConfig& config, MoreAppsLoader loader,
                     PackageLocalization& texts, OpenURL openURL, QWidget* parent = nullptr);
    // Shows a list the caller made and keeps alive.
    MoreAppsListView(MoreAppsList* list, PackageLocalization& texts, OpenURL openURL,
                     QWidget* parent = nullptr);

    MoreAppsList& list() const { return *list_; }
    // The rows in order, the See-all row last when there is one.
    QList<MoreAppsRow*> rows() const { return rows_; }
    QString footer() const;

    // "More Mac Apps", "More Mac Apps…", and the credit line with the application's name.
    static QString title();
    static QString menuTitle();
    static QString madeBy(const QString& applicationName);
    static QString title(PackageLocalization& texts);
    static QString menuTitle(PackageLocalization& texts);
    static QString madeBy(const QString& applicationName, PackageLocalization& texts);

    static QString footerText(bool isDirect, PackageLocalization& texts);
    // What a row says it does, for assistive technology.
    static QString linkLabel(const MoreAppsEntry& entry, PackageLocalization& texts);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void rebuildRows();
    void addRow(MoreAppsRow* row, const QUrl& destination);

    MoreAppsList* list_ = nullptr;
    PackageLocalization& texts_;
    OpenURL openURL_;
    QWidget* section_ = nullptr;
    QVBoxLayout* sectionLayout_ = nullptr;
    QLabel* footer_ = nullptr;
    QList<MoreAppsRow*> rows_;
    bool refreshed_ = false;
};

}  // namespace quorvel
