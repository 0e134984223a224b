#pragma once

#include <QString>

namespace purgely {

// Message box codes and answers as the program's windows speak them.
// The values are those the windows were first written against.
enum class MsgCode
{
    Plain = 0, // OK button, no icon
    YesNo = 4,
    Stop = 16,
    Exclamation = 48,
    Information = 64
};

enum class MsgAnswer
{
    Ok = 1,
    Yes = 6,
    No = 7
};

// Shows a message and waits for the user's answer. Windows talk to this seam
// instead of QMessageBox so that tests can answer and see what was asked.
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    // An empty title stands for the program's own title.
    virtual MsgAnswer showMessage(const QString &text, MsgCode code = MsgCode::Plain,
                                  const QString &title = {}) = 0;
};

class QtMessageBoxes final : public MessageBoxes
{
public:
    MsgAnswer showMessage(const QString &text, MsgCode code, const QString &title) override;
};

} // namespace purgely
