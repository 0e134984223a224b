#pragma once

#include <QCoreApplication>
#include <QString>

namespace purgely {

// Why something could not be done, in the user's language: the one shape in
// which a failure travels from where it happens to the window that tells of
// it. Mostly the window names what failed ("The folder \"%1\" cannot be
// opened: %2.") and the failure gives the reason that ends such a sentence;
// where a failure is told on its own, as a note, it is the whole sentence.
//
// An operation that gives nothing else returns a Failure; one that gives a
// value takes a Failure * (which may be null) beside it and says by its
// return value whether it failed.
class Failure
{
    Q_DECLARE_TR_FUNCTIONS(Failure)
public:
    // Nothing failed.
    Failure() = default;
    // A reason already in the user's language: one made with tr(), or the
    // errorString() of a Qt class. A failure is never silent: an empty reason
    // becomes a general one.
    explicit Failure(const QString &reason);
    // The system's reason for an error code (errno here, GetLastError() on
    // Windows): its translation where one is installed, else the system's own
    // words, which are in the user's language wherever the system has them.
    static Failure fromSystem(int code);

    bool failed() const { return !m_reason.isEmpty(); }
    // Empty when nothing failed.
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

} // namespace purgely
