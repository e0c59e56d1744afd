#pragma once

#include "base/Files.h"

namespace quorvel::test {

// While it lives, the file functions act as on a file system whose rename cannot refuse to
// replace (NFS, some FUSE file systems), so that their way around it runs here too.
class RenameCannotRefuse {
public:
    RenameCannotRefuse() { files::pretendRenameCannotRefuse(true); }
    RenameCannotRefuse(const RenameCannotRefuse&) = delete;
    RenameCannotRefuse& operator=(const RenameCannotRefuse&) = delete;
    ~RenameCannotRefuse() { files::pretendRenameCannotRefuse(false); }
};

}  // namespace quorvel::test
