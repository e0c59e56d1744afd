#pragma once

#include <QScrollArea>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/dock/Uuid.h"

namespace quorvel {

class PanelButton;

// The panel's profile rows, one PanelButton per profile in library order, with the check mark
// on the profile the live Dock shows. Rows are made only while they are in sight: a library
// taller than the room its screen leaves scrolls, and a library of thousands of profiles makes
// no more buttons than a short one.
class PanelProfileRows : public QScrollArea {
    Q_OBJECT

public:
    struct Row {
        Uuid id;
        QString name;
        QString symbol;
        bool operator==(const Row&) const = default;
    };

    // `click` runs with the profile of the row clicked.
    explicit PanelProfileRows(std::function<void(const Uuid&)> click, QWidget* parent = nullptr);

    // Replaces the rows; the same rows again change nothing.
    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return rows_; }
    // The profile whose rows carry the check mark; none: no row does. Only the rows in sight
    // that gain or lose the mark are made again.
    void setCurrent(const std::optional<Uuid>& id);
    void setRowsEnabled(bool enabled);
    // The most height the rows may take; taller rows scroll.
    void setRoom(int height);
    // The height all rows together take, unscrolled.
    int fullHeight() const;
    // The rows made now, in library order.
    std::vector<PanelButton*> shownRows() const;
    // Lays out a row once, off any window, so that the fonts and the shaping of its texts are
    // ready before the first panel is made.
    static void warmUp();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    PanelButton* make(const Row& row) const;
    bool isCurrent(const Row& row) const { return current_ && row.id == *current_; }
    // Makes the rows in sight and lets go of the others.
    void showRange();
    void dropRows();
    int rowHeight() const;
    int pitch() const;

    std::function<void(const Uuid&)> click_;
    std::vector<Row> rows_;
    std::optional<Uuid> current_;
    std::map<int, PanelButton*> made_;
    QWidget* content_;
    int room_ = 600;
    bool enabled_ = true;
    mutable int rowHeight_ = 0;  // measured on a row once; 0: not yet
};

}  // namespace quorvel
