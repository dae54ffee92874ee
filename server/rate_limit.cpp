/*
 * Token buckets filled lazily: a key's level is brought up to date only when that key asks, under
 * one lock for all keys.
 */
#include "server/rate_limit.h"

#include <algorithm>

bool CRateLimiter::Allow(const std::string& key)
{
    if (m_perSecond <= 0)
        return true;
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard guard(m_lock);
    // Full buckets are forgotten once a minute, so the table stays small.
    if (now - m_swept > std::chrono::minutes(1)) {
        std::erase_if(m_buckets, [&](const auto& kv) {
            return std::chrono::duration<double>(now - kv.second.at).count() * m_perSecond >= m_burst;
        });
        m_swept = now;
    }
    auto [it, fresh] = m_buckets.try_emplace(key, Bucket{m_burst, now});
    Bucket& b = it->second;
    if (!fresh) {
        // With a burst of 10 at 60 a minute, a level of 0.5 left for 2 seconds becomes 2.5.
        b.level = std::min(m_burst, b.level + std::chrono::duration<double>(now - b.at).count() * m_perSecond);
        b.at = now;
    }
    if (b.level < 1)
        return false;
    b.level -= 1;
    return true;
}
