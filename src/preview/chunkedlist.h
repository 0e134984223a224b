#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace purgely {

// A list of items in chunks of a few thousand, for a list of millions that
// takes new items in sorted batches: merging a batch in moves only the
// items of the chunks it lands in, where one block would move everything
// after the batch's first place, and growing never copies the list into a
// larger block.
//
// An item is found by its place in a few steps; walking the places one by
// one costs no search, since the chunk last found is tried first (so a list
// is read from one thread at a time). A chunk holds up to Most items.
template <typename T, std::size_t Most = 4096> class ChunkedList
{
public:
    std::size_t size() const { return m_starts.empty() ? 0 : m_starts.back(); }
    bool empty() const { return size() == 0; }

    T &operator[](std::size_t place)
    {
        const std::size_t chunk = chunkOf(place);
        return m_chunks[chunk][place - m_starts[chunk]];
    }
    const T &operator[](std::size_t place) const
    {
        const std::size_t chunk = chunkOf(place);
        return m_chunks[chunk][place - m_starts[chunk]];
    }
    const T &at(std::size_t place) const
    {
        if (place >= size())
            throw std::out_of_range("ChunkedList::at");
        return (*this)[place];
    }

    void clear()
    {
        m_chunks.clear();
        m_spare.clear();
        m_starts.clear();
        m_lastFound = 0;
    }

    // Adds the items at the end.
    void append(std::vector<T> items)
    {
        auto from = std::make_move_iterator(items.begin());
        const auto end = std::make_move_iterator(items.end());
        while (from != end) {
            if (m_chunks.empty() || m_chunks.back().size() >= kMost)
                m_chunks.push_back(newChunk());
            std::vector<T> &last = m_chunks.back();
            const auto taken =
                from + std::min<std::ptrdiff_t>(end - from, std::ptrdiff_t(kMost - last.size()));
            last.insert(last.end(), from, taken);
            from = taken;
        }
        countStarts();
    }

    // Takes the first count items out, in order. The chunks it empties go
    // to spares, to fill next: a list that passes its items on to another
    // hands it the room for them too.
    std::vector<T> takeFront(std::size_t count, ChunkedList &spares)
    {
        std::vector<T> taken;
        taken.reserve(std::min(count, size()));
        std::size_t emptied = 0;
        for (; emptied < m_chunks.size() && taken.size() < count; ++emptied) {
            std::vector<T> &chunk = m_chunks[emptied];
            const auto end =
                chunk.begin() + std::ptrdiff_t(std::min(chunk.size(), count - taken.size()));
            std::move(chunk.begin(), end, std::back_inserter(taken));
            if (end != chunk.end()) {
                chunk.erase(chunk.begin(), end);
                break;
            }
            spares.release(std::move(chunk));
        }
        m_chunks.erase(m_chunks.begin(), m_chunks.begin() + std::ptrdiff_t(emptied));
        countStarts();
        return taken;
    }

    // The items from first on, in the order less gives, are merged into
    // those before first, in that order too: each goes after the items it
    // is not less than. Returns the places they went to, in their order.
    template <typename Less> std::vector<std::size_t> mergeTail(std::size_t first, Less less)
    {
        std::vector<T> added = takeFrom(first);
        std::vector<std::size_t> landed(added.size());
        if (m_chunks.empty())
            m_chunks.emplace_back();
        std::vector<std::vector<T>> merged;
        merged.reserve(m_chunks.size() + added.size() / kMost + 1);
        Merge<Less> merge{*this, added, landed, less};
        for (std::size_t chunk = 0; chunk < m_chunks.size(); ++chunk) {
            // The items less than the next chunk's first go into this one.
            std::size_t end = added.size();
            if (chunk + 1 < m_chunks.size()) {
                const T &bound = m_chunks[chunk + 1].front();
                end = merge.next;
                while (end < added.size() && less(added[end], bound))
                    ++end;
            }
            std::vector<T> &items = m_chunks[chunk];
            if (end == merge.next) {
                merge.place += items.size();
                merged.push_back(std::move(items));
            } else if (items.size() + (end - merge.next) <= kMost) {
                merge.inPlace(items, end);
                merged.push_back(std::move(items));
            } else {
                merge.intoPieces(items, end, merged);
            }
        }
        if (merged.back().empty())
            merged.pop_back();
        m_chunks = std::move(merged);
        countStarts();
        return landed;
    }

private:
    static_assert(Most >= 1);
    static constexpr std::size_t kMost = Most;
    // As many as a few batches of entries fill.
    static constexpr std::size_t kMostSpare = 64;

    std::size_t chunkOf(std::size_t place) const
    {
        const std::size_t tried = m_lastFound;
        if (tried + 1 < m_starts.size() && place >= m_starts[tried] && place < m_starts[tried + 1])
            return tried;
        if (tried + 2 < m_starts.size() && place >= m_starts[tried + 1] &&
            place < m_starts[tried + 2])
            return m_lastFound = tried + 1;
        // The last start not after place; m_starts ends with the size.
        const auto after = std::upper_bound(m_starts.cbegin(), m_starts.cend(), place);
        return m_lastFound = std::size_t(after - m_starts.cbegin()) - 1;
    }

    void countStarts()
    {
        m_starts.resize(m_chunks.size() + 1);
        m_starts[0] = 0;
        for (std::size_t chunk = 0; chunk < m_chunks.size(); ++chunk)
            m_starts[chunk + 1] = m_starts[chunk] + m_chunks[chunk].size();
        m_lastFound = 0;
    }

    // Takes the items from first on out of the list.
    std::vector<T> takeFrom(std::size_t first)
    {
        std::vector<T> taken;
        if (first >= size())
            return taken;
        taken.reserve(size() - first);
        std::size_t kept = chunkOf(first);
        std::vector<T> &cut = m_chunks[kept];
        const auto at = cut.begin() + std::ptrdiff_t(first - m_starts[kept]);
        std::move(at, cut.end(), std::back_inserter(taken));
        cut.erase(at, cut.end());
        if (!cut.empty())
            ++kept;
        for (std::size_t rest = kept; rest < m_chunks.size(); ++rest) {
            std::move(m_chunks[rest].begin(), m_chunks[rest].end(), std::back_inserter(taken));
            release(std::move(m_chunks[rest]));
        }
        m_chunks.erase(m_chunks.begin() + std::ptrdiff_t(kept), m_chunks.end());
        countStarts();
        return taken;
    }

    // Every chunk has room for Most items from the start and never grows.
    // The chunks a merge empties are kept for the next ones: given back,
    // they would leave gaps among the paths allocated meanwhile, which the
    // next chunks do not fit (on a long listing, a fifth of the list's
    // memory).
    std::vector<T> newChunk()
    {
        if (m_spare.empty()) {
            std::vector<T> chunk;
            chunk.reserve(kMost);
            return chunk;
        }
        std::vector<T> chunk = std::move(m_spare.back());
        m_spare.pop_back();
        return chunk;
    }
    void release(std::vector<T> chunk)
    {
        chunk.clear();
        if (m_spare.size() < kMostSpare && chunk.capacity() == kMost)
            m_spare.push_back(std::move(chunk));
    }

    // Merges the new items, in order, into the chunks given one by one,
    // noting where each lands.
    template <typename Less> struct Merge
    {
        ChunkedList &list;
        std::vector<T> &added;
        std::vector<std::size_t> &landed;
        Less less;
        std::size_t next = 0;  // the first of added not merged yet
        std::size_t place = 0; // where the chunk given starts in the list

        // added[next, end) into items, which has room for them.
        void inPlace(std::vector<T> &items, std::size_t end)
        {
            const std::size_t old = items.size();
            if (items.capacity() < kMost)
                items.reserve(kMost);
            items.resize(old + end - next);
            // From the back, each item moves once: the old ones up over the
            // room made, the new ones into the gaps.
            std::size_t to = items.size();
            std::size_t kept = old;
            std::size_t fresh = end;
            while (fresh > next) {
                if (kept > 0 && less(added[fresh - 1], items[kept - 1])) {
                    items[--to] = std::move(items[--kept]);
                } else {
                    items[--to] = std::move(added[--fresh]);
                    landed[fresh] = place + to;
                }
            }
            place += items.size();
            next = end;
        }

        // items and added[next, end) into new chunks, filled alike.
        void intoPieces(std::vector<T> &items, std::size_t end, std::vector<std::vector<T>> &chunks)
        {
            const std::size_t total = items.size() + end - next;
            const std::size_t pieces = (total + kMost - 1) / kMost;
            std::size_t kept = 0;
            std::size_t written = 0;
            for (std::size_t piece = 0; piece < pieces; ++piece) {
                std::vector<T> &to = chunks.emplace_back(list.newChunk());
                const std::size_t upTo = total * (piece + 1) / pieces;
                for (; written < upTo; ++written) {
                    if (next < end && (kept == items.size() || less(added[next], items[kept]))) {
                        landed[next] = place + written;
                        to.push_back(std::move(added[next++]));
                    } else {
                        to.push_back(std::move(items[kept++]));
                    }
                }
            }
            place += total;
            list.release(std::move(items));
        }
    };

    std::vector<std::vector<T>> m_chunks;
    // Where each chunk starts, and the size at the end.
    std::vector<std::size_t> m_starts;
    mutable std::size_t m_lastFound = 0;
    std::vector<std::vector<T>> m_spare;
};

} // namespace purgely
