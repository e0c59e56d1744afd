/*
 * Lists profiles in a scroll area that holds buttons only for the rows near the visible part. The
 * content widget gets the height of the whole list, so the bar scrolls over rows that do not exist
 * yet; scrolling, resizing and new rows lead to showRange, which drops buttons out of range and
 * makes missing ones. Rows share one measured height, so an index gives a position by
 * multiplication. made_ maps indexes of rows_ to buttons and must be emptied before rows_ is
 * replaced. The mark and the enabled state are kept apart from the buttons, so a row made later
 * starts out right.
 */
#include "app/panel/PanelProfileRows.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollBar>
#include <utility>

#include "app/model/ModelText.h"
#include "app/panel/PanelScrollStyle.h"
#include "app/views/OneLineLabel.h"
#include "app/views/PanelButton.h"
#include "app/views/PlainText.h"
#include "app/views/SymbolImage.h"

namespace quorvel {

using ModelText::localized;

namespace {
constexpr int spacing = 4;
// Rows made beyond each edge of the sight, so that a scroll by a notch shows made rows.
constexpr int spareRows = 2;

// A row's label: the symbol, the name on one line and the check mark on the current row.
QWidget* rowLabel(const PanelProfileRows::Row& spec, bool isCurrent) {
    auto* label = new QWidget;
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* symbol = new SymbolImage(spec.symbol, 16, label);
    // A fixed column of 20 pixels lines the names up whatever the symbol's own width.
    symbol->setFixedWidth(20);
    row->addWidget(symbol);
    auto* name = new OneLineLabel(spec.name, label);
    // The name's own width is ignored, so a long name takes the space that is left instead of
    // widening the row.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->addWidget(name, 1);
    row->addSpacing(4);
    // The mark is built into the label, which is why setCurrent makes a row again to add or remove
    // it.
    if (isCurrent) {
        auto* check = new SymbolImage(QStringLiteral("checkmark"), 14, label);
        check->setObjectName(QStringLiteral("checkmark"));
        check->setAccessibleName(localized("Current"));
        row->addWidget(check);
    }
    return label;
}

}  // namespace

PanelProfileRows::PanelProfileRows(std::function<void(const Uuid&)> click, QWidget* parent)
    : QScrollArea(parent), click_(std::move(click)), content_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Made after the bar, so deleted after it: a widget never outlives the style it draws with.
    verticalScrollBar()->setStyle(new PanelScrollStyle(this));
    // The height is exactly sizeHint's, so the panel neither stretches the list nor squeezes it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWidgetResizable(true);
    // Drawn on the panel's own background.
    viewport()->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
    setWidget(content_);
    // Repeated on purpose: setWidget turns the content's background filling on.
    content_->setAutoFillBackground(false);
    // Until its window says how much room its screen leaves: a long list must never make its
    // window as tall as all its rows, and every row with it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Half the available height, so 1080 pixels give 540. Without a screen the member's
        // initial 600 stays.
        room_ = screen->availableGeometry().height() / 2;
    }
}

void PanelProfileRows::setRows(std::vector<Row> rows) {
    // Returning here keeps the buttons and the scroll position when the library changed in nothing
    // the rows show.
    if (rows == rows_) return;
    // Before the new rows are stored, since made_ holds indexes into the old ones, and a shorter
    // list would leave some past its end.
    dropRows();
    rows_ = std::move(rows);
    content_->setMinimumHeight(fullHeight());
    updateGeometry();
    // Called directly because a renamed profile leaves the height as it was, and then no scroll or
    // resize event would make the rows.
    showRange();
}

void PanelProfileRows::setCurrent(const std::optional<Uuid>& id) {
    if (id == current_) return;
    // Stored before the loop, because make reads current_ to decide on the mark. If it moves from
    // row 3 to row 7, just those two are made again, and only if they are in made_; a row out of
    // sight gets its mark when it is made.
    const std::optional<Uuid> before = std::exchange(current_, id);
    for (auto& [index, row] : made_) {
        const Uuid& shown = rows_[static_cast<std::size_t>(index)].id;
        if (shown != before && shown != current_) continue;
        const QRect place = row->geometry();
        row->hide();
        row->deleteLater();
        row = make(rows_[static_cast<std::size_t>(index)]);
        row->setGeometry(place);
        row->show();
    }
}

void PanelProfileRows::setRowsEnabled(bool enabled) {
    // Kept for make, so rows scrolled into sight later have the same state.
    enabled_ = enabled;
    for (const auto& [index, row] : made_) row->setEnabled(enabled);
}

void PanelProfileRows::setRoom(int height) {
    // Leaves room for at least one row, however little the window offers.
    height = std::max(height, pitch());
    if (height == room_) return;
    room_ = height;
    updateGeometry();
}

namespace {
int probedRowHeight() {
    // Measured with the check mark in place, so a row has the same height with and without it.
    const PanelButton probe(rowLabel({{}, QStringLiteral("Xg"), QStringLiteral("checkmark")}, true),
                            {});
    return probe.sizeHint().height();
}
}  // namespace

void PanelProfileRows::warmUp() {
    // The result is dropped, as the height is cached per list; only the work of laying out the row
    // counts here.
    probedRowHeight();
}

int PanelProfileRows::rowHeight() const {
    if (rowHeight_ == 0) rowHeight_ = probedRowHeight();
    return rowHeight_;
}

int PanelProfileRows::pitch() const {
    return rowHeight() + spacing;
}

int PanelProfileRows::fullHeight() const {
    // The last row has no spacing below it: 5 rows of 28 pixels take 5 * 32 - 4 = 156.
    return rows_.empty() ? 0 : static_cast<int>(rows_.size()) * pitch() - spacing;
}

QSize PanelProfileRows::sizeHint() const {
    return {content_->sizeHint().width(), std::min(fullHeight(), room_)};
}

QSize PanelProfileRows::minimumSizeHint() const {
    return sizeHint();
}

std::vector<PanelButton*> PanelProfileRows::shownRows() const {
    std::vector<PanelButton*> rows;
    // The map runs in ascending index, which is library order.
    for (const auto& [index, row] : made_) rows.push_back(row);
    return rows;
}

void PanelProfileRows::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    // After the base class has moved the content, so the rows coming into sight exist before they
    // are painted.
    showRange();
}

void PanelProfileRows::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    showRange();
}

void PanelProfileRows::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Cleared first, because fullHeight and the positions of the rows must come from a height
        // measured in the new font or style.
        rowHeight_ = 0;
        dropRows();
        content_->setMinimumHeight(fullHeight());
        updateGeometry();
        showRange();
    }
}

void PanelProfileRows::dropRows() {
    for (const auto& [index, row] : made_) {
        // Hidden at once so it cannot show beneath its replacement, and deleted later because its
        // own event may still be running.
        row->hide();
        row->deleteLater();
    }
    made_.clear();
}

void PanelProfileRows::showRange() {
    if (rows_.empty()) return;
    const int top = verticalScrollBar()->value();
    const int last = static_cast<int>(rows_.size()) - 1;
    // Both ends are inclusive. With a pitch of 32, a scroll value of 100, a viewport of 300 and
    // 1000 rows, first is 3 - 2 = 1 and end is 12 + 2 = 14. If the list has just become much
    // shorter, first may lie past end; no row is made then until the bar's value comes back into
    // range and scrollContentsBy calls again.
    const int first = std::max(0, top / pitch() - spareRows);
    const int end = std::min(last, (top + viewport()->height()) / pitch() + spareRows);
    for (auto it = made_.begin(); it != made_.end();) {
        if (it->first >= first && it->first <= end) {
            ++it;
            continue;
        }
        it->second->hide();
        it->second->deleteLater();
        it = made_.erase(it);
    }
    const int width = viewport()->width();
    for (int index = first; index <= end; ++index) {
        // Looking up a missing index inserts a null pointer, which the next line fills.
        PanelButton*& row = made_[index];
        if (!row) row = make(rows_[static_cast<std::size_t>(index)]);
        // Also for rows that were already there: the content has no layout, so a new viewport
        // width reaches them only here.
        row->setGeometry(0, index * pitch(), width, rowHeight());
        // At once, not on the next turn of the event loop as a layout would.
        row->show();
    }
}

PanelButton* PanelProfileRows::make(const Row& spec) const {
    const bool current = isCurrent(spec);
    // The identifier is copied into the action, so a button waiting for deletion does not depend
    // on rows_, which may have been replaced.
    auto* button = new PanelButton(
        rowLabel(spec, current), [this, id = spec.id] { click_(id); }, content_);
    button->setAccessibleName(spec.name);
    button->setToolTip(PlainText::toolTip(current
                                              ? localized("This is your Dock now")
                                              : localized("Switch the Dock to “%@”", spec.name)));
    button->setEnabled(enabled_);
    return button;
}

}  // namespace quorvel
