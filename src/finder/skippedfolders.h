#pragma once

#include "core/failure.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

namespace purgely {

// The folders a search had to pass over, with their reasons, and the one
// message that tells the user of them when the search is over: the first few
// in the order met, then how many more.
class SkippedFolders
{
    Q_DECLARE_TR_FUNCTIONS(SkippedFolders)
public:
    static constexpr int kNamed = 5;

    void add(const QByteArray &path, const Failure &failure);
    void clear();
    bool isEmpty() const { return m_count == 0; }
    int count() const { return m_count; }
    QString message() const;

private:
    struct Skipped
    {
        QByteArray path;
        QString reason;
    };
    QList<Skipped> m_named;
    int m_count = 0;
};

} // namespace purgely
