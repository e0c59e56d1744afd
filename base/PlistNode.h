#pragma once

#include <plist/plist.h>

#include <memory>

namespace quorvel::platform {

struct PlistNodeDeleter {
    void operator()(plist_t node) const {
        if (node) plist_free(node);
    }
};

// An owned property-list node of libplist, freed with its whole tree.
using PlistNode = std::unique_ptr<void, PlistNodeDeleter>;

}  // namespace quorvel::platform
