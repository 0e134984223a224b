/*
 * Lets callers choose a widget's pointer without naming Qt's cursors.
 */
#pragma once

class QWidget;

namespace purgely {

enum class Pointer
{
    Default,
    Arrow,
    Hourglass,
    IBeam
};

void setPointer(QWidget *widget, Pointer shape);

} // namespace purgely
