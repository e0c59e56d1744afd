/*
 * Keeps one optional topic identifier and derives both panes from it. A click in the list and a
 * call of setSelection() end on the same path: the identifier is stored, the list is made to show
 * it, the page on the right is rebuilt, and then the change is announced. As that path writes back
 * to the list that may have started it, the write runs with the selection model's signals blocked.
 * Topics are looked up again for each page, while the list keeps the titles it was built with.
 */
#include "app/guide/HelpView.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/guide/GuideConfiguration.h"
#include "app/guide/GuideFonts.h"
#include "app/model/ModelText.h"
#include "app/views/Configuration.h"
#include "app/views/PlainText.h"
#include "app/views/SymbolImage.h"
#include "app/views/ViewStyle.h"
#include "platform/SymbolIcons.h"
#include "platform/Workspace.h"

namespace quorvel {

namespace {

using ModelText::localized;

constexpr int viewMinimumWidth = 680;
constexpr int viewMinimumHeight = 440;
constexpr int sidebarMinimumWidth = 200;
constexpr int sidebarIdealWidth = 220;
constexpr int stackSpacing = 14;
constexpr int headerSpacing = 8;
// Each list item carries its topic's identifier under this role, so a row leads back to its topic
// without relying on its position or its translated title.
constexpr int idRole = Qt::UserRole;

// A link in the look of one: accent-coloured text without a button frame.
QPushButton* linkButton(const HelpView::Link& link, Workspace& workspace) {
    // A button reads "&" in its text as the mark of a mnemonic, so the visible label is escaped;
    // the accessible name below takes the label as it is.
    auto* button = new QPushButton(PlainText::escapingMnemonics(link.label));
    button->setObjectName(QStringLiteral("helpLink"));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(link.label);
    button->setToolTip(link.url.toDisplayString());
    ViewStyle::setTextColour(button, ViewStyle::accent(button->palette()));
    // The address is copied into the lambda because `link` refers to an element of a list that is
    // gone by the time of a click. The workspace is held by reference and must outlive the button.
    QObject::connect(button, &QPushButton::clicked, button,
                     [&workspace, url = link.url] { workspace.openUrl(url); });
    return button;
}

}  // namespace

HelpView::HelpView(Workspace& workspace, QWidget* parent)
    : QWidget(parent),
      workspace_(workspace),
      selection_(QString::fromLatin1(firstTopic)),
      list_(new QListWidget),
      detail_(new QScrollArea) {
    setMinimumSize(viewMinimumWidth, viewMinimumHeight);

    list_->setObjectName(QStringLiteral("helpTopics"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMinimumWidth(sidebarMinimumWidth);
    list_->setIconSize({18, 18});
    // A title too long for the column takes a second line rather than being cut with "…"; the
    // column keeps its width, and its rows are laid out again whenever that width changes.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setWordWrap(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setTextElideMode(Qt::ElideNone);
    // Giving the list to the item's constructor appends the item and makes the list its owner.
    for (const Topic& topic : topics()) {
        auto* item = new QListWidgetItem(SymbolIcons::icon(topic.symbol), topic.title, list_);
        item->setData(idRole, topic.id);
        item->setToolTip(topic.title);
    }

    detail_->setObjectName(QStringLiteral("helpDetail"));
    detail_->setWidgetResizable(true);
    detail_->setFrameShape(QFrame::NoFrame);
    detail_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    detail_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* split = new QSplitter(Qt::Horizontal);
    split->setChildrenCollapsible(false);
    split->addWidget(list_);
    split->addWidget(detail_);
    // Extra width goes to the text alone. The sizes asked for at first are 220 for the list and
    // 680 - 220 = 460 for the detail.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({sidebarIdealWidth, viewMinimumWidth - sidebarIdealWidth});

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    // Connected once the list is filled, and to the selection rather than the current item, so
    // that a cleared selection is reported too.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &HelpView::takeListSelection);
    // Called directly because setSelection() would return at once: selection_ already holds the
    // first topic, and both panes would stay unset. It also keeps the change signal from being
    // emitted during construction.
    showSelectionInList();
    showDetail();
}

void HelpView::setSelection(const std::optional<QString>& id) {
    // Choosing the shown topic again stops here, so its page is not rebuilt and keeps its scroll
    // position.
    if (selection_ == id) return;
    selection_ = id;
    showSelectionInList();
    showDetail();
    // Emitted last, so that a slot finds the list and the page already showing the new choice.
    emit selectionChanged();
}

std::optional<HelpView::Topic> HelpView::shownTopic() const {
    if (!selection_) return std::nullopt;
    // The vector made by topics() lives until the loop ends, so the match can be moved out of it.
    // An identifier that no topic has gives none here, though selection_ still holds it.
    for (Topic& topic : topics()) {
        if (topic.id == *selection_) return std::move(topic);
    }
    return std::nullopt;
}

std::vector<HelpView::Link> HelpView::supportLinks() {
    return {{localized("Email Support"), supportMailURL()},
            {localized("Quorvel on %@", GuideConfiguration::siteName()), productPageURL()}};
}

void HelpView::takeListSelection() {
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    std::optional<QString> id;
    if (!chosen.isEmpty()) id = chosen.first()->data(idRole).toString();
    setSelection(id);
}

void HelpView::showSelectionInList() {
    QListWidgetItem* match = nullptr;
    for (int row = 0; row < list_->count() && selection_; ++row) {
        if (list_->item(row)->data(idRole).toString() == *selection_) match = list_->item(row);
    }
    // Without the blocker, clearSelection() would report an empty selection to
    // takeListSelection(), which would set selection_ to none in the middle of the call that is
    // showing it.
    const QSignalBlocker quiet(list_->selectionModel());
    list_->clearSelection();
    if (match) {
        list_->setCurrentItem(match, QItemSelectionModel::ClearAndSelect);
    } else {
        // Reached with no selection and with an identifier no row carries. The current item is
        // separate from the selected one, so it is dropped as well.
        list_->setCurrentItem(nullptr, QItemSelectionModel::Clear);
    }
    // The list's own painting follows the model's signals, which were held back.
    list_->viewport()->update();
}

void HelpView::showDetail() {
    const std::optional<Topic> topic = shownTopic();
    auto* page = topic ? makeDetail(*topic) : new QWidget;
    page->setObjectName(topic ? QStringLiteral("helpPage") : QStringLiteral("helpEmpty"));
    detail_->setWidget(page);  // the previous page goes with it
}

QWidget* HelpView::makeDetail(const Topic& topic) {
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("helpColumn"));
    // The limit counts the margins: 640 + 2 * 24 = 688 for the column leaves 640 for the text.
    column->setMaximumWidth(columnWidth + 2 * padding);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(stackSpacing);

    const QFont titleFont = GuideFonts::titleFont();
    auto* header = new QHBoxLayout;
    header->setSpacing(headerSpacing);
    header->addWidget(new SymbolImage(topic.symbol, GuideFonts::symbolSize(titleFont)));
    QLabel* title = PlainText::label(topic.title);
    title->setObjectName(QStringLiteral("helpTitle"));
    title->setFont(titleFont);
    header->addWidget(title, 1);
    stack->addLayout(header);

    for (const QString& text : topic.paragraphs) {
        QLabel* paragraph = PlainText::label(text, nullptr, true);
        paragraph->setObjectName(QStringLiteral("helpParagraph"));
        stack->addWidget(paragraph);
    }

    // Tied to the identifier, not the title, so the links appear whatever the language.
    if (topic.id == QLatin1String("support")) {
        auto* links = new QHBoxLayout;
        for (const Link& link : supportLinks()) links->addWidget(linkButton(link, workspace_));
        links->addStretch(1);
        stack->addLayout(links);
    }
    // Takes the spare height, so a short topic stays at the top instead of spreading over the
    // pane.
    stack->addStretch(1);

    // The column keeps to the leading side however wide the window is.
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The column, with the only stretch, grows first; the spacer gets what is left once the column
    // is at its maximum. A page 900 wide gives 688 to the column and leaves 212 empty.
    row->addWidget(column, 1);
    row->addStretch(0);
    return page;
}

}  // namespace quorvel
