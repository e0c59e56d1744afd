#pragma once

#include <QString>
#include <QWidget>

namespace quorvel {

// Plain text kept on one line: when the room is too narrow the end is cut with "…" instead of
// the text wrapping or widening its window. text() and the accessible name keep the whole text.
class OneLineLabel : public QWidget {
    Q_OBJECT

public:
    explicit OneLineLabel(const QString& text, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    // The text as drawn in the present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace quorvel
