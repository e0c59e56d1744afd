#pragma once

#include <QComboBox>

namespace quorvel {

// A picker of names the user gave (profiles' names). When it is narrower than the chosen name,
// the name is cut at its end with "…", as a cut name is everywhere else, rather than clipped,
// where two names that differ only at their ends would read the same. The list it opens,
// currentText() and the accessible name keep every name whole.
class NamePicker : public QComboBox {
    Q_OBJECT

public:
    explicit NamePicker(QWidget* parent = nullptr);

    // The chosen name as drawn in the present width.
    QString shownText() const;

protected:
    void initStyleOption(QStyleOptionComboBox* option) const override;
};

}  // namespace quorvel
