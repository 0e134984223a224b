/*
 * Turns the step columns of the lifetime table into two unload orders and carries them out on the
 * registry. The build fails if a column is misnumbered. Every name in an order must be registered
 * first, as unload() reports an unknown one; a window that is not loaded is passed over.
 */
#include "framework/windowlifetimes.h"

#include "framework/windowregistry.h"

#include <algorithm>
#include <vector>

namespace purgely {

namespace {

using Step = int WindowLifetime::*;

// Each order's steps count from 1 without a gap or a repeat, so that no
// window is unloaded twice or passed over by a mistyped row.
constexpr bool stepsCountUp(Step step)
{
    int named = 0;
    for (const WindowLifetime &row : kWindowLifetimes)
        named += row.*step > 0 ? 1 : 0;
    for (int wanted = 1; wanted <= named; ++wanted) {
        int found = 0;
        for (const WindowLifetime &row : kWindowLifetimes)
            found += row.*step == wanted ? 1 : 0;
        // Steps 1, 2 and 4 make three named rows, but 3 is found nowhere, so the table is refused.
        if (found != 1)
            return false;
    }
    return true;
}
static_assert(stepsCountUp(&WindowLifetime::closeStep));
static_assert(stepsCountUp(&WindowLifetime::endOfLifeStep));

QStringList orderBy(Step step)
{
    std::vector<const WindowLifetime *> named;
    for (const WindowLifetime &row : kWindowLifetimes) {
        if (row.*step > 0)
            named.push_back(&row);
    }
    // No two steps here are equal, as asserted above, so the sort has just one possible result.
    std::sort(named.begin(), named.end(), [step](const WindowLifetime *a, const WindowLifetime *b) {
        return a->*step < b->*step;
    });
    QStringList names;
    for (const WindowLifetime *row : named)
        names.append(QString::fromLatin1(row->name));
    return names;
}

} // namespace

QStringList closeOrder()
{
    return orderBy(&WindowLifetime::closeStep);
}

QStringList endOfLifeOrder()
{
    return orderBy(&WindowLifetime::endOfLifeStep);
}

void closeEveryWindow(WindowRegistry &windows)
{
    for (const QString &name : closeOrder())
        windows.unload(name);
}

void unloadForEndOfLife(WindowRegistry &windows)
{
    for (const QString &name : endOfLifeOrder())
        windows.unload(name);
}

} // namespace purgely
