#include "core/fs/orderedsteps.h"

#include <utility>

namespace purgely {

namespace {

struct Piece
{
    QList<SearchStep> steps;
    OrderedSteps::StreamPtr splice; // read after the steps; may be null
};

} // namespace

struct OrderedSteps::Stream
{
    std::deque<Piece> pieces; // written, not yet read
    bool closed = false;
};

OrderedSteps::OrderedSteps(qsizetype bound) : m_bound(bound), m_first(newStream())
{
    m_reading.push_back(m_first);
}

OrderedSteps::StreamPtr OrderedSteps::newStream()
{
    return std::make_shared<Stream>();
}

// The stream the reader waits on is always written: the reader could not
// otherwise get past it to make room. A piece handed to a thread of its
// own is begun at once, so no writer waits on one that never starts.
bool OrderedSteps::mayWrite(const Stream &stream) const
{
    return m_dropped || m_bound <= 0 || m_waiting < m_bound ||
           (!m_reading.empty() && m_reading.back().get() == &stream);
}

void OrderedSteps::write(Stream &stream, QList<SearchStep> &steps, StreamPtr splice)
{
    std::unique_lock lock(m_mutex);
    m_read.wait(lock, [&] { return mayWrite(stream); });
    if (m_dropped) {
        steps.clear();
        return;
    }
    m_waiting += steps.size();
    stream.pieces.push_back({std::exchange(steps, {}), std::move(splice)});
}

void OrderedSteps::close(Stream &stream, QList<SearchStep> &steps)
{
    if (!steps.isEmpty())
        write(stream, steps);
    const std::lock_guard lock(m_mutex);
    stream.closed = true;
}

QList<SearchStep> OrderedSteps::take(qsizetype most)
{
    QList<SearchStep> taken;
    {
        const std::lock_guard lock(m_mutex);
        while (!m_reading.empty() && (most <= 0 || taken.size() < most)) {
            Stream &stream = *m_reading.back();
            if (!stream.pieces.empty()) {
                Piece piece = std::move(stream.pieces.front());
                stream.pieces.pop_front();
                m_waiting -= piece.steps.size();
                if (taken.isEmpty())
                    taken = std::move(piece.steps);
                else
                    taken.append(std::move(piece.steps));
                if (piece.splice)
                    m_reading.push_back(std::move(piece.splice));
            } else if (stream.closed) {
                m_reading.pop_back();
            } else {
                break; // its writer is not that far yet
            }
        }
    }
    m_read.notify_all();
    return taken;
}

void OrderedSteps::drop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_dropped = true;
        m_reading.clear();
        m_first->pieces.clear();
        m_waiting = 0;
    }
    m_read.notify_all();
}

} // namespace purgely
