/*
 * Keeps a list of bundles that a test fills or empties, and answers the directory's queries from
 * it.
 */
#pragma once

#include "platform/AppDirectory.h"

namespace quorvel {

// Installed applications held in memory, for tests.
class MemoryAppDirectory : public AppDirectory {
public:
    MemoryAppDirectory() = default;
    explicit MemoryAppDirectory(std::vector<AppBundle> bundles) : bundles_(std::move(bundles)) {}

    void add(AppBundle bundle) { bundles_.push_back(std::move(bundle)); }
    void clear() { bundles_.clear(); }
    // Changes only the answer of canSearch(); find() and bundles() go on reading the stored list.
    void setSearchable(bool searchable) { searchable_ = searchable; }

    std::optional<AppBundle> find(const QString& bundleIdentifier) const override;
    std::vector<AppBundle> bundles() const override { return bundles_; }
    bool canSearch() const override { return searchable_; }

private:
    std::vector<AppBundle> bundles_;
    bool searchable_ = true;
};

}  // namespace quorvel
