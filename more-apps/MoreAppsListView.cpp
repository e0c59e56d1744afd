/*
 * Shows the maker's other apps as clickable rows in a rounded section with a footer, inside a
 * scroll area. The constructors end in build(), which lays out the fixed parts once; rebuildRows()
 * then fills the section and runs again whenever the list reports changed apps. The first show
 * starts the list's refresh, whose result comes back through that same signal. Clicks go to the
 * opener passed at construction, so the view itself does not decide how an address is opened.
 */
#include "more-apps/MoreAppsListView.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "menus/PackageLocalization.h"
#include "more-apps/ArboletKitBundle.h"
#include "more-apps/MoreAppsHosts.h"
#include "more-apps/MoreAppsList.h"
#include "more-apps/MoreAppsRow.h"
#include "more-apps/MoreAppsValidator.h"
#include "more-apps/SeeAllMacAppsRow.h"

namespace quorvel {

namespace {

// The rounded box of a grouped form's section.
class FormSection : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(palette().color(QPalette::Mid));
        painter.setBrush(palette().color(QPalette::Base));
        // The one-pixel outline is centred on its path, so half a pixel of inset keeps it inside
        // the widget: a width of 100 is drawn from 0.5 to 99.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    QPalette faint = line->palette();
    // A plain frame line is drawn in the WindowText colour, so changing that role is enough to
    // make it faint.
    faint.setColor(QPalette::WindowText, parent->palette().color(QPalette::Midlight));
    line->setPalette(faint);
    return line;
}

}  // namespace

MoreAppsListView::MoreAppsListView(const MoreAppsConfig& config, QWidget* parent)
    : MoreAppsListView(config, MoreAppsLoader{}, parent) {}

MoreAppsListView::MoreAppsListView(const MoreAppsConfig& config, MoreAppsLoader loader,
                                   QWidget* parent)
    : MoreAppsListView(config, std::move(loader), ArboletKitBundle::localization(),
                       &QDesktopServices::openUrl, parent) {}

MoreAppsListView::MoreAppsListView(const MoreAppsConfig& config, MoreAppsLoader loader,
                                   PackageLocalization& texts, OpenURL openURL, QWidget* parent)
    : QWidget(parent), texts_(texts), openURL_(std::move(openURL)) {
    // The list becomes a child of the view and shares the process's memory, so a view opened later
    // can start from the feed an earlier one left.
    list_ = new MoreAppsList(config, std::move(loader), true, this);
    build();
}

// The given list keeps its parent and is not owned through this constructor. build() reads its
// config and entries at once, so it must not be null.
MoreAppsListView::MoreAppsListView(MoreAppsList* list, PackageLocalization& texts, OpenURL openURL,
                                   QWidget* parent)
    : QWidget(parent), list_(list), texts_(texts), openURL_(std::move(openURL)) {
    build();
}

void MoreAppsListView::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so the footer wraps instead of running out
    // sideways, where there is no scroll bar.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto* content = new QWidget(scroll);
    auto* form = new QVBoxLayout(content);
    form->setContentsMargins(20, 20, 20, 20);
    form->setSpacing(6);
    section_ = new FormSection(content);
    sectionLayout_ = new QVBoxLayout(section_);
    sectionLayout_->setContentsMargins(4, 4, 4, 4);
    sectionLayout_->setSpacing(0);
    form->addWidget(section_);

    footer_ = new QLabel(content);
    footer_->setTextFormat(Qt::PlainText);
    footer_->setWordWrap(true);
    footer_->setContentsMargins(10, 0, 10, 0);
    QFont caption = footer_->font();
    // A caption size relative to the widget's font: 10 points become 8.5.
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    footer_->setFont(caption);
    QPalette secondary = footer_->palette();
    secondary.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    footer_->setPalette(secondary);
    footer_->setText(footerText(list_->config().isDirect, texts_));
    form->addWidget(footer_);
    // Takes up the spare height, keeping section and footer at the top.
    form->addStretch(1);
    scroll->setWidget(content);

    // The first fill is done by hand: a list that loaded its entries in its constructor emitted
    // appsChanged() before anything was connected.
    rebuildRows();
    connect(list_, &MoreAppsList::appsChanged, this, &MoreAppsListView::rebuildRows);
}

void MoreAppsListView::rebuildRows() {
    while (QLayoutItem* item = sectionLayout_->takeAt(0)) {
        // Deleting a layout item does not delete its widget, so both are deleted. Separators sit
        // in the same layout and go with the rows.
        delete item->widget();
        delete item;
    }
    // The pointers are dangling by now, and addRow() needs an empty list to recognise the first
    // row.
    rows_.clear();
    const QString language = texts_.language();
    const QString source = list_->config().utmSource;
    for (const MoreAppsEntry& entry : list_->apps()) {
        // Only addresses the feed rules allow are ever opened, whoever made the list.
        const std::optional<QUrl> destination = entry.link(source);
        // Both checks are needed: link() only says that the address parses and does not apply the
        // allow-list. A refused entry is left out without a trace.
        if (!destination || !MoreAppsValidator::isAllowedLink(entry.url)) continue;
        auto* row = new MoreAppsRow(entry, language, section_);
        row->setAccessibleName(linkLabel(entry, texts_));
        row->setAccessibleDescription(entry.detailIn(language));
        addRow(row, *destination);
    }
    // Added after the entries so that it comes last, and present even when no entry is shown.
    if (list_->config().isDirect)
        addRow(new SeeAllMacAppsRow(source, texts_, section_), SeeAllMacAppsRow::url(source));
    // With no rows, which can only happen when isDirect is false, the empty box would otherwise
    // remain visible.
    section_->setVisible(!rows_.isEmpty());
}

void MoreAppsListView::addRow(MoreAppsRow* row, const QUrl& destination) {
    // Checked before the row is appended, so lines appear only between rows: three rows get two
    // separators.
    if (!rows_.isEmpty()) sectionLayout_->addWidget(separator(section_));
    sectionLayout_->addWidget(row);
    rows_.append(row);
    // The address is captured by value, as the caller's copy is gone by the time of a click.
    // Deleting the row in rebuildRows() also ends the connection.
    connect(row, &QAbstractButton::clicked, this, [this, destination] {
        if (openURL_) openURL_(destination);
    });
}

QString MoreAppsListView::footer() const {
    return footer_->text();
}

void MoreAppsListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // One refresh per view, on its first show; hiding and showing it again starts no other. The
    // flag is set before the call, so a nested show event cannot start a second one.
    if (refreshed_) return;
    refreshed_ = true;
    list_->refresh();
}

QString MoreAppsListView::title() {
    return title(ArboletKitBundle::localization());
}

QString MoreAppsListView::menuTitle() {
    return menuTitle(ArboletKitBundle::localization());
}

QString MoreAppsListView::madeBy(const QString& applicationName) {
    return madeBy(applicationName, ArboletKitBundle::localization());
}

QString MoreAppsListView::title(PackageLocalization& texts) {
    return texts.localized(QStringLiteral("More Mac Apps"));
}

QString MoreAppsListView::menuTitle(PackageLocalization& texts) {
    return texts.localized(QStringLiteral("More Mac Apps…"));
}

QString MoreAppsListView::madeBy(const QString& applicationName, PackageLocalization& texts) {
    return texts.localized(
        QStringLiteral("%@ is made by Kestrelworks, who also make other small Mac apps."),
        {applicationName});
}

QString MoreAppsListView::footerText(bool isDirect, PackageLocalization& texts) {
    // "Each one" holds because MoreAppsList::visible() drops entries outside the App Store when
    // isDirect is false.
    if (!isDirect) return texts.localized(QStringLiteral("Each one opens in the App Store."));
    return texts.localized(
        QStringLiteral("App Store apps open in the App Store; the others open on %@."),
        {MoreAppsHosts::makerSiteHost()});
}

// Says where a click leads, as the row's accessible name. An address on neither the App Store nor
// the maker's site, such as one on the storefront, gets the general browser wording.
QString MoreAppsListView::linkLabel(const MoreAppsEntry& entry, PackageLocalization& texts) {
    const QString name = entry.nameIn(texts.language());
    if (entry.isAppStore())
        return texts.localized(QStringLiteral("Opens %@ in the App Store"), {name});
    if (entry.isMakerSite()) {
        // The arguments follow the order of the placeholders in the English text: first the app's
        // name, then the host.
        return texts.localized(QStringLiteral("Opens %@ on %@"),
                               {name, MoreAppsHosts::makerSiteHost()});
    }
    return texts.localized(QStringLiteral("Opens %@ in your browser"), {name});
}

}  // namespace quorvel
