#pragma once

#include "core/fs/searchstep.h"

#include <QList>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace purgely {

// The steps of a search made by several threads at once, each writing the
// part of the walk it searched, and read in the walk's own order.
//
// Each part is a stream of its own. A writer that hands a piece of its walk
// to another thread splices that piece's stream into its own at the place
// the piece takes in the walk, and goes on past it; the reader follows the
// splice, takes the piece's steps as they come, and comes back after it.
// So the steps reach the reader in the same order whatever the number of
// writers, and each as soon as all before it are written.
class OrderedSteps
{
public:
    struct Stream;
    using StreamPtr = std::shared_ptr<Stream>;

    // Writers wait once this many steps are waiting to be read, unless
    // theirs are the ones the reader waits for; 0: no bound.
    explicit OrderedSteps(qsizetype bound);

    // The stream the reader starts with.
    StreamPtr first() const { return m_first; }
    static StreamPtr newStream();

    // Adds the steps to the stream (they are moved out), then, when given,
    // the steps of another stream, and the stream goes on after it.
    void write(Stream &stream, QList<SearchStep> &steps, StreamPtr splice = {});
    // The stream has no more steps than those written (and those given).
    void close(Stream &stream, QList<SearchStep> &steps);

    // The steps written since the last take that can be read in order, as
    // many as are written in whole hand-overs up to `most` (and the one
    // that reaches it); the rest stay for the next take. 0: all of them.
    QList<SearchStep> take(qsizetype most = 0);
    // Drops every step not taken, and all that are written from now on.
    void drop();

private:
    bool mayWrite(const Stream &stream) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_read;
    qsizetype m_bound;
    qsizetype m_waiting = 0; // steps written and not taken
    bool m_dropped = false;
    StreamPtr m_first;
    // The streams the reader is in, the innermost last.
    std::vector<StreamPtr> m_reading;
};

} // namespace purgely
