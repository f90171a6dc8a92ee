// Backoff: the waits between retries of something that keeps failing (an ad load, the region lookup):
// the first wait, then each one longer by a factor, never beyond a cap. A success starts it over.
#pragma once

#include <algorithm>

class Backoff {
public:
    Backoff(double first_, double cap_, double factor_) : first(first_), cap(cap_), factor(factor_) {}

    double first;
    double cap;
    double factor;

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
