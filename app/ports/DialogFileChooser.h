#pragma once

#include <functional>

#include "app/model/FileChooser.h"

class QFileDialog;

namespace quorvel {

class ActivationState;

// The desktop's save and open dialogs, modal. The application comes forward first.
class DialogFileChooser final : public FileChooser {
public:
    // Runs the built dialog; true when the user accepted it. Tests answer without showing it.
    using Runner = std::function<bool(QFileDialog& dialog)>;

    explicit DialogFileChooser(ActivationState& activation, Runner runner = {});

    std::optional<QString> chooseSaveFile(const SaveRequest& request) override;
    std::optional<QStringList> chooseOpenFiles(const OpenRequest& request) override;

    // The name filter for the suffixes: "*.json" and the like, or every file.
    static QString nameFilter(const QStringList& suffixes);

private:
    ActivationState& activation_;
    Runner runner_;
};

}  // namespace quorvel
