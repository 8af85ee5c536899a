#include "platform/TickCount.h"

#include <atomic>
#include <chrono>

namespace pexon {
namespace {

std::atomic<TickSource*> g_source{nullptr};

}  // namespace

uint64_t GetTickCount64() {
    if (const TickSource* source = g_source.load(std::memory_order_acquire)) return source->Now();
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

TickSource* SetTickSource(TickSource* source) { return g_source.exchange(source, std::memory_order_acq_rel); }

std::optional<uint64_t> CTickMark::SinceLast() const {
    if (!m_last) return std::nullopt;
    const uint64_t now = GetTickCount64();
    // A source swapped between two marks (a test's fake clock ending) must not give a
    // wrapped-around pause of half a billion years.
    return now >= *m_last ? now - *m_last : 0;
}

std::optional<uint64_t> CTickMark::Mark() {
    const std::optional<uint64_t> since = SinceLast();
    m_last = GetTickCount64();
    return since;
}

}  // namespace pexon
