#pragma once

// For branches that cannot happen: logs file and line and lets the caller bail
// out, so a bug spoils one operation rather than the whole session.
//     PM_CHECK(index < size, return false);

namespace pm {
void softAssertFailed(const char *condition, const char *file, int line);
}

#define PM_CHECK(cond, action)                                                  \
    if (cond) {                                                                 \
    } else {                                                                    \
        ::pm::softAssertFailed(#cond, __FILE__, __LINE__);                      \
        action;                                                                 \
    }                                                                           \
    do {                                                                        \
    } while (0)
