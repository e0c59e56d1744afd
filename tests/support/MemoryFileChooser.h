#pragma once

#include <vector>

#include "app/model/FileChooser.h"

namespace quorvel {

// Gives the answers it was set up with and keeps the requests.
class MemoryFileChooser final : public FileChooser {
public:
    std::optional<QString> saveAnswer;      // none: cancelled
    std::optional<QStringList> openAnswer;  // none: cancelled
    std::vector<SaveRequest> saveRequests;
    std::vector<OpenRequest> openRequests;

    std::optional<QString> chooseSaveFile(const SaveRequest& request) override {
        saveRequests.push_back(request);
        return saveAnswer;
    }
    std::optional<QStringList> chooseOpenFiles(const OpenRequest& request) override {
        openRequests.push_back(request);
        return openAnswer;
    }
};

}  // namespace quorvel
