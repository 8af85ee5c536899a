// A random source for the preview tests that replays a fixed list of numbers, over and over.
#pragma once

#include "preview/PreviewColor.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace pexon::test {

class CReplayRandom final : public CPreviewRandom {
public:
    explicit CReplayRandom(std::vector<std::uint32_t> numbers) : m_numbers(std::move(numbers)) {}
    std::uint32_t Next() override { return m_numbers[m_next++ % m_numbers.size()]; }
    std::size_t Drawn() const { return m_next; }

private:
    std::vector<std::uint32_t> m_numbers;
    std::size_t m_next = 0;
};

}  // namespace pexon::test
