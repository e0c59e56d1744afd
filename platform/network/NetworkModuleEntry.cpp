// The network module's one entry point, looked up by name when the application loads it.
#include "platform/network/QtHttpEngine.h"

extern "C" Q_DECL_EXPORT quorvel::HttpEngine* quorvel_make_http_engine_1() {
    return new quorvel::QtHttpEngine;
}
