#pragma once

#include "tests/support/TestEnvironment.h"

namespace quorvel::test {

// ensureTestEnvironment() with a widgets application (offscreen unless the program asks for a
// display) that, as the product's, lives on with no window open.
void ensureWidgetsTestEnvironment();

}  // namespace quorvel::test
