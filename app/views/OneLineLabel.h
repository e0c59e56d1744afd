#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

class QFontMetrics;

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
    // `text` on one line, cut with "…" at the end to fit `width` in `metrics`; whole when it
    // fits. For other controls that show a name in a room of their own.
    static QString cut(const QString& text, const QFontMetrics& metrics, int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    // The text as last cut, and for which width and font: measuring a long name of several
    // scripts to cut it costs more than drawing it, and a row is drawn again unchanged at every
    // opening of its window. The cut depends on the text, the width and the font alone, and a
    // new text clears it.
    mutable QString shown_;
    mutable int shownWidth_ = -1;
    mutable QFont shownFont_;
};

}  // namespace quorvel
