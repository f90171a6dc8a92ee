// Backoff: the waits between retries of something that keeps failing (an ad load, the region lookup):
// the first wait, then each one longer by a factor, never beyond a cap. A success starts it over.
#pragma once

#include <algorithm>

struct Backoff {
    double first = 1.0;
    double cap = 60.0;
    double factor = 2.0;

    // The wait before the next attempt; each call lengthens the one after it.
    double Next() {
        const double wait = std::min(cap, first * m_scale);
        m_scale = std::min(m_scale * factor, cap / std::max(first, 1e-6) + 1.0);
        ++m_failures;
        return wait;
    }
    void Reset() {
        m_scale = 1.0;
        m_failures = 0;
    }
    int Failures() const { return m_failures; }

private:
    double m_scale = 1.0;
    int m_failures = 0;
};
